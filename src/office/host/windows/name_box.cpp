#include "office/host/windows/name_box.h"

#include "office/calc/names.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace office::windows {

namespace {

// "sheet!address" (the sheet quoted when it must be, with '' for an apostrophe) into its parts.
std::pair<std::optional<std::string>, std::string> splitSheet(std::string_view text)
{
    const auto bang = text.rfind('!');
    if (bang == std::string_view::npos) return {std::nullopt, std::string(text)};
    std::string sheet(text.substr(0, bang));
    if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'') {
        std::string unquoted;
        for (std::size_t i = 1; i + 1 < sheet.size(); ++i) {
            unquoted += sheet[i];
            if (sheet[i] == '\'' && sheet[i + 1] == '\'') ++i;
        }
        sheet = unquoted;
    }
    return {sheet, std::string(text.substr(bang + 1))};
}

std::optional<GoToTarget> addressTarget(const calc::Workbook& wb, std::string_view text)
{
    const auto [sheetName, address] = splitSheet(text);
    const calc::Sheet* sheet = sheetName ? wb.findSheet(*sheetName) : &wb.activeSheet();
    if (!sheet) return std::nullopt;
    // of an area made of several, the first
    const auto area = calc::parseA1(address.substr(0, address.find(',')));
    if (!area) return std::nullopt;
    return GoToTarget{sheet->id(), *area};
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// What a Chinese input method types for the punctuation of a reference ("机器设备！B8",
// "‘机器设备’!B8", "B3：D11"), as the ASCII it stands for.
std::string asciiPunctuation(std::string_view text)
{
    std::string out(text);
    for (const auto& [wide, ascii] : {std::pair<std::string_view, std::string_view>{"！", "!"},
                                      {"‘", "'"},
                                      {"’", "'"},
                                      {"：", ":"},
                                      {"，", ","}})
        for (auto at = out.find(wide); at != std::string::npos; at = out.find(wide, at))
            out.replace(at, wide.size(), ascii);
    return out;
}

std::optional<GoToTarget> referenceTarget(const calc::Workbook& wb, std::string_view text)
{
    text = trimmed(text);
    if (text.empty()) return std::nullopt;
    if (auto target = addressTarget(wb, text)) return target;
    const calc::DefinedName* name = wb.findName(text, wb.activeSheet().id());
    if (!name) name = wb.findName(text, std::nullopt);
    if (!name) return std::nullopt;
    std::string_view refersTo = trimmed(name->refersTo);
    if (refersTo.starts_with('=')) refersTo.remove_prefix(1);
    return addressTarget(wb, refersTo);
}

} // namespace

std::optional<GoToTarget> goToTarget(const calc::Workbook& wb, std::string_view text)
{
    // as typed first: a sheet's own name may hold such punctuation
    if (auto target = referenceTarget(wb, text)) return target;
    return referenceTarget(wb, asciiPunctuation(text));
}

NameBox::NameBox(QWidget* parent) : QLineEdit(parent) {}

void NameBox::showReference(const QString& reference)
{
    shown_ = reference;
    if (!hasFocus()) setText(reference);
}

void NameBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    selectOnRelease_ = event->reason() == Qt::MouseFocusReason;
}

void NameBox::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    // the click that enters the box takes the whole reference, so that what is typed replaces it
    if (selectOnRelease_ && !hasSelectedText()) selectAll();
    selectOnRelease_ = false;
}

void NameBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        setText(shown_);
        if (onLeave_) onLeave_();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void NameBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    setText(shown_);
}

} // namespace office::windows
