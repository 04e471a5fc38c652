#include "forms/scripted_ui.h"

#include <algorithm>

namespace forms {

namespace {

std::string oneLine(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string quoted(std::string_view text)
{
    return "\"" + oneLine(text) + "\"";
}

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

std::string_view shownKindName(ShownKind kind)
{
    switch (kind) {
    case ShownKind::MsgBox: return "MsgBox";
    case ShownKind::InputBox: return "InputBox";
    case ShownKind::Form: return "Form";
    case ShownKind::FormForward: return "FormForward";
    case ShownKind::OpenFile: return "OpenFile";
    case ShownKind::SaveAsFile: return "SaveAsFile";
    case ShownKind::ConfirmReplace: return "ConfirmReplace";
    case ShownKind::PrintPreview: return "PrintPreview";
    case ShownKind::UpdateLinks: return "UpdateLinks";
    case ShownKind::FileNotice: return "FileNotice";
    }
    return "?";
}

MsgIcon Shown::icon() const
{
    return kind == ShownKind::MsgBox ? msgBoxLayout(style).icon : MsgIcon::None;
}

std::string describe(const Shown& s)
{
    std::string line(shownKindName(s.kind));
    line += " " + quoted(s.title);
    if (s.kind == ShownKind::MsgBox) {
        line += " ";
        line += buttonsName(s.style);
        if (const auto icon = iconName(s.icon()); !icon.empty()) {
            line += " ";
            line += icon;
        }
    }
    line += ": " + quoted(s.text);
    if (!s.detail.empty())
        line += " [" + oneLine(s.detail) + "]";
    if (!s.answer.empty())
        line += " -> " + s.answer;
    return line;
}

ScriptedUi::~ScriptedUi() = default;

// ---- answers ----

void ScriptedUi::answerMsgBox(int result) { queue_.emplace_back(MsgAnswer{result}); }
void ScriptedUi::closeMsgBox() { queue_.emplace_back(MsgAnswer{std::nullopt}); }
void ScriptedUi::answerInputBox(std::string text) { queue_.emplace_back(InputAnswer{std::move(text), false}); }
void ScriptedUi::acceptInputBoxDefault() { queue_.emplace_back(InputAnswer{std::nullopt, true}); }
void ScriptedUi::cancelInputBox() { queue_.emplace_back(InputAnswer{std::nullopt, false}); }
void ScriptedUi::answerOpenFile(std::string path) { queue_.emplace_back(FileAnswer{false, std::move(path)}); }
void ScriptedUi::cancelOpenFile() { queue_.emplace_back(FileAnswer{false, std::nullopt}); }
void ScriptedUi::answerSaveAs(std::string path) { queue_.emplace_back(FileAnswer{true, std::move(path)}); }
void ScriptedUi::cancelSaveAs() { queue_.emplace_back(FileAnswer{true, std::nullopt}); }
void ScriptedUi::answerReplace(office::ReplaceAnswer answer) { queue_.emplace_back(answer); }

void ScriptedUi::answerUpdateLinks(bool update) { queue_.emplace_back(LinksAnswer{update}); }

void ScriptedUi::onModalForm(std::string formName, std::function<void(Form&)> action)
{
    queue_.emplace_back(FormAction{std::move(formName), std::move(action)});
}

void ScriptedUi::fail(std::string message)
{
    failures_.push_back(message);
    if (report_)
        report_(message);
    throw ScriptFailure{std::move(message)};
}

template <class T>
T ScriptedUi::take(const std::string& what)
{
    if (queue_.empty())
        fail("no queued answer for " + what);
    if (!std::holds_alternative<T>(queue_.front())) {
        const std::string next = std::visit(
            Overloaded{[](const MsgAnswer&) { return std::string("a message box answer"); },
                       [](const InputAnswer&) { return std::string("an input box answer"); },
                       [](const FileAnswer& f) {
                           return std::string(f.save ? "a save-as dialog answer" : "an open dialog answer");
                       },
                       [](const office::ReplaceAnswer&) { return std::string("a replace confirmation answer"); },
                       [](const FormAction& f) { return "an action for form " + f.formName; },
                       [](const LinksAnswer&) { return std::string("an answer to the update-links question"); }},
            queue_.front());
        fail(what + " was shown, but the next queued answer is " + next);
    }
    T answer = std::move(std::get<T>(queue_.front()));
    queue_.pop_front();
    return answer;
}

// ---- Ui ----

int ScriptedUi::msgBox(std::string_view text, int style, const std::optional<std::string>& title)
{
    const MsgBoxLayout layout = msgBoxLayout(style);
    Shown s{ShownKind::MsgBox, std::string(text), titleOrAppTitle(title), style, {}, {}};
    shown_.push_back(s);
    const std::string what = "message box " + quoted(text) + " (title " + quoted(s.title) + ", " +
                             std::string(buttonsName(style)) + ")";
    const MsgAnswer answer = take<MsgAnswer>(what);
    int result = 0;
    if (answer.result) {
        if (std::find(layout.buttons.begin(), layout.buttons.end(), *answer.result) == layout.buttons.end())
            fail("queued answer " + std::string(resultName(*answer.result)) + " is not a button of " + what);
        result = *answer.result;
    } else {
        if (!layout.escapeResult)
            fail("queued Esc cannot close " + what + ": it has no Cancel button");
        result = *layout.escapeResult;
    }
    shown_.back().answer = resultName(result);
    return result;
}

std::string ScriptedUi::inputBox(std::string_view prompt, const std::optional<std::string>& title,
                                 std::string_view defaultText, std::optional<int> x, std::optional<int> y)
{
    Shown s{ShownKind::InputBox, std::string(prompt), titleOrAppTitle(title), 0, std::string(defaultText), {}};
    if (x || y)
        s.detail += " @" + (x ? std::to_string(*x) : std::string()) + "," + (y ? std::to_string(*y) : std::string());
    shown_.push_back(s);
    const InputAnswer answer = take<InputAnswer>("input box " + quoted(prompt) + " (title " + quoted(s.title) + ")");
    if (answer.acceptDefault) {
        shown_.back().answer = quoted(defaultText);
        return std::string(defaultText);
    }
    if (!answer.text) {
        shown_.back().answer = "(cancel)";
        return {};
    }
    shown_.back().answer = quoted(*answer.text);
    return *answer.text;
}

void ScriptedUi::displayForm(Form& form, bool modal)
{
    shown_.push_back({ShownKind::Form, form.caption(), form.name(), 0, modal ? "modal" : "modeless", {}});
    if (!modal)
        return;
    const auto what = "modal form " + form.name() + " " + quoted(form.caption());
    FormAction action = take<FormAction>(what);
    if (action.formName != form.name())
        fail(what + " was shown, but the next queued action is for form " + action.formName);
    const std::string name = form.name();
    action.action(form);
    // The action may have unloaded the form; ask the registry rather than the reference.
    if (Form* still = findByName(name); still == &form && form.visible())
        fail(what + " is still open after its queued action");
}

void ScriptedUi::raiseForm(Form& form)
{
    shown_.push_back({ShownKind::FormForward, form.caption(), form.name(), 0, {}, {}});
}

void ScriptedUi::hideForm(Form&) {}
void ScriptedUi::closeForm(Form&) {}

// ---- office dialogs ----

std::optional<std::string> ScriptedUi::fileAnswer(bool save, const office::FileDialogRequest& request)
{
    Shown s{save ? ShownKind::SaveAsFile : ShownKind::OpenFile, request.initialName, request.title, 0, request.filter,
            {}};
    shown_.push_back(s);
    const auto what = std::string(save ? "save-as dialog" : "open dialog") + " (filter " + quoted(request.filter) + ")";
    const FileAnswer answer = take<FileAnswer>(what);
    if (answer.save != save)
        fail(what + " was shown, but the next queued answer is for the " +
             (answer.save ? "save-as dialog" : "open dialog"));
    shown_.back().answer = answer.path ? quoted(*answer.path) : "(cancel)";
    return answer.path;
}

std::optional<std::string> ScriptedUi::openFile(const office::FileDialogRequest& request)
{
    return fileAnswer(false, request);
}

std::optional<std::string> ScriptedUi::saveAsFile(const office::FileDialogRequest& request)
{
    return fileAnswer(true, request);
}

office::ReplaceAnswer ScriptedUi::confirmReplace(const std::string& path)
{
    shown_.push_back({ShownKind::ConfirmReplace, path, {}, 0, {}, {}});
    const auto answer = take<office::ReplaceAnswer>("replace confirmation for " + quoted(path));
    shown_.back().answer = answer == office::ReplaceAnswer::Yes ? "Yes" : answer == office::ReplaceAnswer::No ? "No" : "Cancel";
    return answer;
}

bool ScriptedUi::updateLinks(const std::string& workbook)
{
    shown_.push_back({ShownKind::UpdateLinks, std::string(office::kUpdateLinksQuestion), workbook, 0, {}, {}});
    const bool update = take<LinksAnswer>("the update-links question for " + quoted(workbook)).update;
    shown_.back().answer = update ? "是" : "否";
    return update;
}

void ScriptedUi::fileNotice(const std::string& workbook, const std::string& text)
{
    shown_.push_back({ShownKind::FileNotice, text, workbook, 0, {}, "OK"});
}

void ScriptedUi::printPreview(const office::PrintPreviewRequest& request)
{
    shown_.push_back({ShownKind::PrintPreview, request.title, {}, 0, {}, "(closed)"});
}

// ---- acting on forms ----

void ScriptedUi::requireUsable(const Control& control, std::string_view action)
{
    const Form& f = control.form();
    const auto what = std::string(action) + " " + f.name() + "." + control.name();
    if (!f.loaded() || !f.visible())
        fail("cannot " + what + ": the form is not shown");
    if (!control.reachable())
        fail("cannot " + what + ": the control is disabled or hidden");
}

void ScriptedUi::click(Control& control)
{
    requireUsable(control, "click");
    Scope scope(*this);
    switch (control.kind()) {
    case ControlKind::CheckBox: {
        auto& box = static_cast<CheckBox&>(control);
        box.setValue(box.value() == vbChecked ? vbUnchecked : vbChecked);
        break;
    }
    case ControlKind::OptionButton: {
        auto& option = static_cast<OptionButton&>(control);
        if (option.value())
            option.raiseClick();
        else
            option.setValue(true);
        break;
    }
    default: control.raiseClick(); break;
    }
}

void ScriptedUi::select(ListBox& list, int index)
{
    requireUsable(list, "select in");
    if (index < 0 || index >= list.listCount())
        fail("cannot select entry " + std::to_string(index) + " of " + list.form().name() + "." + list.name() + ": it has " +
             std::to_string(list.listCount()) + " entries");
    Scope scope(*this);
    list.setSelected(index, true);
}

void ScriptedUi::select(ListBox& list, std::string_view text)
{
    const int index = list.indexOf(text);
    if (index < 0)
        fail("cannot select " + quoted(text) + " in " + list.form().name() + "." + list.name() + ": no such entry");
    select(list, index);
}

void ScriptedUi::deselect(ListBox& list, int index)
{
    requireUsable(list, "deselect in");
    if (index < 0 || index >= list.listCount())
        fail("cannot deselect entry " + std::to_string(index) + " of " + list.form().name() + "." + list.name());
    Scope scope(*this);
    list.setSelected(index, false);
}

void ScriptedUi::select(ComboBox& combo, int index)
{
    requireUsable(combo, "select in");
    if (index < 0 || index >= combo.listCount())
        fail("cannot select entry " + std::to_string(index) + " of " + combo.form().name() + "." + combo.name() +
             ": it has " + std::to_string(combo.listCount()) + " entries");
    Scope scope(*this);
    combo.setListIndex(index);
}

void ScriptedUi::select(ComboBox& combo, std::string_view text)
{
    const int index = combo.indexOf(text);
    if (index < 0)
        fail("cannot select " + quoted(text) + " in " + combo.form().name() + "." + combo.name() + ": no such entry");
    select(combo, index);
}

void ScriptedUi::tick(CheckBox& box, bool on)
{
    requireUsable(box, "tick");
    Scope scope(*this);
    box.setValue(on ? vbChecked : vbUnchecked);
}

void ScriptedUi::type(TextBox& box, std::string text)
{
    requireUsable(box, "type into");
    if (box.locked())
        fail("cannot type into " + box.form().name() + "." + box.name() + ": it is locked");
    Scope scope(*this);
    box.setText(std::move(text));
}

void ScriptedUi::type(ComboBox& combo, std::string text)
{
    requireUsable(combo, "type into");
    if (combo.style() == ComboStyle::DropdownList)
        fail("cannot type into " + combo.form().name() + "." + combo.name() + ": it is a drop-down list");
    Scope scope(*this);
    combo.typeText(std::move(text));
}

void ScriptedUi::pressEnter(Form& f)
{
    if (!f.visible())
        fail("cannot press Enter in " + f.name() + ": the form is not shown");
    if (CommandButton* b = f.defaultButton(); b && b->reachable())
        click(*b);
}

void ScriptedUi::pressEscape(Form& f)
{
    if (!f.visible())
        fail("cannot press Esc in " + f.name() + ": the form is not shown");
    if (CommandButton* b = f.cancelButton(); b && b->reachable())
        click(*b);
}

void ScriptedUi::pressAccessKey(Form& f, char key)
{
    if (key >= 'a' && key <= 'z')
        key = static_cast<char>(key - 'a' + 'A');
    for (Control* c : f.tabOrder()) {
        const auto* captioned = dynamic_cast<const CaptionedControl*>(c);
        if (!captioned || captioned->accessKey() != key || !c->reachable())
            continue;
        // A label or frame passes the key on to the control that follows it in tab order.
        if (c->kind() == ControlKind::Label || c->kind() == ControlKind::Frame)
            return;
        click(*c);
        return;
    }
    fail(std::string("no control of ") + f.name() + " answers Alt+" + key);
}

void ScriptedUi::closeBox(Form& f)
{
    if (!f.visible())
        fail("cannot close " + f.name() + ": the form is not shown");
    unload(f, vbFormControlMenu);
}

Form& ScriptedUi::form(std::string_view name)
{
    Form* f = findByName(name);
    if (!f)
        fail("no form " + std::string(name) + " is open");
    return *f;
}

Control& ScriptedUi::control(std::string_view formName, std::string_view controlName)
{
    Control* c = form(formName).find(controlName);
    if (!c)
        fail("form " + std::string(formName) + " has no control " + std::string(controlName));
    return *c;
}

// ---- records ----

std::vector<std::string> ScriptedUi::messages() const
{
    std::vector<std::string> texts;
    for (const auto& s : shown_)
        if (s.kind == ShownKind::MsgBox)
            texts.push_back(s.text);
    return texts;
}

std::string ScriptedUi::transcript() const
{
    std::string out;
    for (const auto& s : shown_)
        out += describe(s) + "\n";
    return out;
}

} // namespace forms
