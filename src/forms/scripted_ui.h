#pragma once
// ScriptedUi: the user interface of the tests. It answers message boxes, input boxes, modal forms
// and the office's file dialogs from a queue that the test fills beforehand, acts on shown forms as
// the user would (select list entries, tick boxes, type text, click buttons, close a form), and
// records everything the program showed, in order, with texts and titles exactly.
//
// Answers are taken in the order they were queued, and each must fit what is shown: a message box
// takes the next answer only if that answer is a message box answer and names one of its buttons.
// Anything that does not fit — a message box with no queued answer, a disabled button clicked, a
// modal form left open by its script — is a script failure: recorded in failures() and thrown as
// ScriptFailure, which is not a std::exception, so the failure rules of the program (skip, holds,
// valueOr) cannot swallow it. Event boundaries (atBoundary) do swallow it: check failures().

#include "forms/controls.h"
#include "forms/list_controls.h"
#include "forms/message_box.h"
#include "forms/ui.h"
#include "office/automation/dialogs.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace forms {

struct ScriptFailure {
    std::string message;
};

enum class ShownKind {
    MsgBox,
    InputBox,
    Form,
    FormForward,
    OpenFile,
    SaveAsFile,
    ConfirmReplace,
    PrintPreview,
    UpdateLinks,
    FileNotice
};
std::string_view shownKindName(ShownKind kind);

// One thing the program showed, and the answer it got.
struct Shown {
    ShownKind kind = ShownKind::MsgBox;
    std::string text;        // message, prompt, form caption, file path, preview title
    std::string title;       // box or dialog title; the form's class name
    int style = 0;           // message box: buttons | icon | default button
    std::string detail;      // input box default text; file dialog filter and initial name
    std::string answer;      // "vbYes", the text entered, "(cancel)", the chosen path
    MsgIcon icon() const;
    std::string_view buttons() const { return buttonsName(style); }
};
// One line for a transcript: kind, title, buttons and icon, text (line feeds as "\n"), answer.
std::string describe(const Shown& shown);

class ScriptedUi : public Ui, public office::OfficeDialogs {
public:
    ScriptedUi() = default;
    ~ScriptedUi() override;

    // ---- answers, taken in queue order ----
    void answerMsgBox(int result);
    // Esc or the close box: Cancel (or OK for an OK-only box); a box without either fails.
    void closeMsgBox();
    void answerInputBox(std::string text);
    void acceptInputBoxDefault();
    void cancelInputBox();
    void answerOpenFile(std::string path);
    void cancelOpenFile();
    void answerSaveAs(std::string path);
    void cancelSaveAs();
    void answerReplace(office::ReplaceAnswer answer);
    // 是 or 否 to "update the links of the workbook just opened?".
    void answerUpdateLinks(bool update);
    // What the user does in a form shown modally (by its class name); the form must be hidden or
    // unloaded when the action ends.
    void onModalForm(std::string formName, std::function<void(Form&)> action);
    std::size_t pendingAnswers() const { return queue_.size(); }

    // ---- acting on shown forms as the user ----
    void click(Control& control);
    void select(ListBox& list, int index);
    void select(ListBox& list, std::string_view text);
    void deselect(ListBox& list, int index);
    void select(ComboBox& combo, int index);
    void select(ComboBox& combo, std::string_view text);
    void tick(CheckBox& box, bool on = true);
    void type(TextBox& box, std::string text);
    void type(ComboBox& combo, std::string text);
    void pressEnter(Form& form);
    void pressEscape(Form& form);
    void pressAccessKey(Form& form, char key);
    // The window's close box: unload mode vbFormControlMenu.
    void closeBox(Form& form);

    // The open form of that class name, and one of its controls; a script failure when absent.
    Form& form(std::string_view name);
    Control& control(std::string_view formName, std::string_view controlName);

    // ---- what was shown ----
    const std::vector<Shown>& shown() const { return shown_; }
    // The texts of the message boxes, in order.
    std::vector<std::string> messages() const;
    std::string transcript() const;
    const std::vector<std::string>& failures() const { return failures_; }
    // Also tells each failure here as it happens, e.g. to the test framework:
    //     ui.onFailure([](const std::string& m) { ADD_FAILURE() << m; });
    void onFailure(std::function<void(const std::string&)> report) { report_ = std::move(report); }

    // ---- Ui ----
    int msgBox(std::string_view text, int style = vbOKOnly,
               const std::optional<std::string>& title = std::nullopt) override;
    std::string inputBox(std::string_view prompt, const std::optional<std::string>& title = std::nullopt,
                         std::string_view defaultText = {}, std::optional<int> x = std::nullopt,
                         std::optional<int> y = std::nullopt) override;

    // ---- office dialogs ----
    std::optional<std::string> openFile(const office::FileDialogRequest& request) override;
    std::optional<std::string> saveAsFile(const office::FileDialogRequest& request) override;
    office::ReplaceAnswer confirmReplace(const std::string& path) override;
    bool updateLinks(const std::string& workbook) override;
    void printPreview(const office::PrintPreviewRequest& request) override;
    // Recorded with the workbook as its title; nothing to answer (OK only).
    void fileNotice(const std::string& workbook, const std::string& text) override;

protected:
    void displayForm(Form& form, bool modal) override;
    void raiseForm(Form& form) override;
    void hideForm(Form& form) override;
    void closeForm(Form& form) override;

private:
    struct MsgAnswer { std::optional<int> result; }; // none: Esc / close box
    struct InputAnswer { std::optional<std::string> text; bool acceptDefault = false; };
    struct FileAnswer { bool save; std::optional<std::string> path; };
    struct FormAction { std::string formName; std::function<void(Form&)> action; };
    struct LinksAnswer { bool update; };
    using Answer = std::variant<MsgAnswer, InputAnswer, FileAnswer, office::ReplaceAnswer, FormAction, LinksAnswer>;

    [[noreturn]] void fail(std::string message);
    // The next answer if it is of kind T; a script failure naming what is shown otherwise.
    template <class T>
    T take(const std::string& what);
    void requireUsable(const Control& control, std::string_view action);
    std::optional<std::string> fileAnswer(bool save, const office::FileDialogRequest& request);

    std::deque<Answer> queue_;
    std::vector<Shown> shown_;
    std::vector<std::string> failures_;
    std::function<void(const std::string&)> report_;
};

} // namespace forms
