#include "reports/open_refresh.h"

#include "office/automation/failure.h"
#include "reports/placeholders.h"
#include "reports/refresh.h"

#include <optional>
#include <string>

namespace reports {

namespace xl = office::xl;
using office::skip;
using office::Variant;

namespace {

// Sheet "bg" of the workbook and the active window of the document, both looked up by name anew
// for every read and every step.
Binding namedBinding(shell::Context& cx, const wd::Application& word, const std::string& workbookName,
                     const std::string& documentName)
{
    auto document = [word, documentName] { return word.Documents()(Variant(documentName)); };
    Binding b;
    readFromSheet(
        b, [&cx, workbookName] { return cx.excelApp().Workbooks(Variant(workbookName)).Sheets("bg"); });
    b.document = document;
    b.window = [document] { return document().ActiveWindow(); };
    b.selection = [document] { return document().ActiveWindow().Selection(); };
    return b;
}

xl::Workbook namedWorkbook(shell::Context& cx, const std::string& name)
{
    return cx.excelApp().Workbooks()(Variant(name));
}

// WordApp as the wizard left it; called directly, the refresh attaches it to the running
// instance. Throws when none runs.
wd::Application runningWord(shell::Context& cx)
{
    return cx.hasWordApp() ? cx.wordApp() : cx.attachWord();
}

// The preparation of the document: the fields of the whole main text updated, so that TITLE
// fields show their placeholders again, then the selection collapsed one line up.
void selectMainText(const Binding& b)
{
    b.selection().WholeStory();
}
void updateSelectedFields(const Binding& b)
{
    b.selection().Fields().Update();
}
void moveUpOneLine(const Binding& b)
{
    b.selection().MoveUp(wd::Line, 1);
}

void refused(shell::Context& cx)
{
    cx.ui().msgBox(kRefusal, forms::vbInformation, "提示");
}

void finish(shell::Context& cx, const Binding& b, const char* message)
{
    skip([&] { b.selection().GoTo(wd::GoToBookmark, "index_1"); });
    cx.ui().msgBox(message, forms::vbInformation, "提示");
    cx.releaseWord();
    cx.releaseExcel();
}

} // namespace

void shuxinhuodongwendang(shell::Context& cx)
{
    skip([&] { cx.attachExcel(); });
    std::string workbookName;
    skip([&] { workbookName = cx.excelApp().ActiveWorkbook().Name(); });
    // A gate that cannot be read (no workbook, no sheet "cs") refuses.
    if (!office::valueOr([&] { return isRefreshableProject(namedWorkbook(cx, workbookName)); }, false)) {
        refused(cx);
        return;
    }
    std::optional<wd::Application> word;
    std::string documentName;
    skip([&] {
        word = runningWord(cx);
        documentName = word->ActiveDocument().Name();
    });
    // Without a document every later step would fail and the completion message would announce a
    // refresh that never happened.
    if (documentName.empty()) return;

    const Binding b = namedBinding(cx, *word, workbookName, documentName);
    skip([&] { selectMainText(b); });
    skip([&] { updateSelectedFields(b); });
    skip([&] { moveUpOneLine(b); });
    replacePlaceholders(b, {ValueText::PlainMoney, false});
    writeHeaderTextStep1(b, "index_16");
    // Table 1 of the named document: the figures never land in a document activated meanwhile.
    fillReportTable(b);
    writeHeaderTextSteps2To6(b);
    finish(cx, b, kReportRefreshed);
}

void shuxinhuodongshuoming(shell::Context& cx)
{
    // Up to the preparation of the document the first failure ends the refresh and goes to the
    // caller.
    cx.attachExcel();
    const std::string workbookName = cx.excelApp().ActiveWorkbook().Name();
    if (!isRefreshableProject(namedWorkbook(cx, workbookName))) {
        refused(cx);
        return;
    }
    const wd::Application word = runningWord(cx);
    const std::string documentName = word.ActiveDocument().Name();
    const Binding b = namedBinding(cx, word, workbookName, documentName);
    selectMainText(b);
    updateSelectedFields(b);
    moveUpOneLine(b);

    replacePlaceholders(b, {ValueText::PlainMoney, true});
    writeHeaderText(b, "index_4");
    finish(cx, b, kDescriptionRefreshed);
}

} // namespace reports
