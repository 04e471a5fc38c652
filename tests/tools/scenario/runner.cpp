#include "runner.h"

#include "forms/list_controls.h"
#include "forms/message_box.h"
#include "inspector.h"
#include "word_inspector.h"
#include "office/automation/error.h"
#include "office/automation/vb.h"
#include "office/calc/protection.h"
#include "office/excel/workbook.h"
#include "office/excel/application.h"
#include "office/excel/office_dialog_host.h"
#include "office/excel/worksheet.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

namespace scenario {

namespace xl = office::xl;
using office::Variant;

namespace {

// What ends a step: the message names what was wrong.
struct StepFailed {
    std::string message;
};

[[noreturn]] void failStep(std::string message)
{
    throw StepFailed{std::move(message)};
}

std::string quote(std::string_view s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

std::optional<double> numberWord(const Word& w)
{
    if (w.quoted || w.text.empty())
        return std::nullopt;
    char* end = nullptr;
    const double d = std::strtod(w.text.c_str(), &end);
    if (end != w.text.c_str() + w.text.size())
        return std::nullopt;
    return d;
}

std::optional<long> integerWord(const Word& w)
{
    auto d = numberWord(w);
    if (!d || *d != std::floor(*d))
        return std::nullopt;
    return static_cast<long>(*d);
}

std::string show(const Variant& v)
{
    char buf[64];
    switch (v.kind()) {
    case Variant::Kind::Empty: return "empty";
    case Variant::Kind::Null: return "null";
    case Variant::Kind::Boolean: return v.boolean() ? "TRUE" : "FALSE";
    case Variant::Kind::String: return quote(v.string());
    case Variant::Kind::Error: return std::string(office::errorText(v.error()));
    case Variant::Kind::Date:
        std::snprintf(buf, sizeof buf, "date %.10g", v.number());
        return buf;
    case Variant::Kind::Integer:
    case Variant::Kind::Double:
        std::snprintf(buf, sizeof buf, "%.15g", v.number());
        return buf;
    default: return "(" + std::string(v.isObject() ? "object" : "array") + ")";
    }
}

// Whether a cell value is what the scenario wrote: `empty`, TRUE/FALSE, a number (dates compare
// by serial), an error text such as #REF!, or else text, compared exactly.
bool sameValue(const Variant& actual, const Word& expected)
{
    if (expected.is("empty"))
        return actual.isEmpty();
    if (expected.is("true") || expected.is("false"))
        return actual.isBoolean() && actual.boolean() == expected.is("true");
    if (auto n = numberWord(expected))
        return actual.isNumber() && std::fabs(actual.number() - *n) <= 1e-9 * std::max(1.0, std::fabs(*n));
    if (!expected.quoted)
        if (auto e = office::parseErrorText(expected.text))
            return actual.isError() && actual.error() == *e;
    return actual.isString() && actual.string() == expected.text;
}

bool yesNo(const Word& w)
{
    if (w.is("yes") || w.is("true") || w.is("on"))
        return true;
    if (w.is("no") || w.is("false") || w.is("off"))
        return false;
    failStep("expected yes or no, found " + w.text);
}

int msgBoxResult(const Word& w)
{
    static const std::map<std::string, int> results = {
        {"ok", forms::vbOK},         {"cancel", forms::vbCancel}, {"abort", forms::vbAbort}, {"retry", forms::vbRetry},
        {"ignore", forms::vbIgnore}, {"yes", forms::vbYes},       {"no", forms::vbNo},
    };
    for (const auto& [name, result] : results)
        if (w.is(name) || w.is("vb" + name))
            return result;
    failStep("no message box button is called " + w.text);
}

// "Sheet!A1" → ("Sheet", "A1"); without '!' the sheet part is empty (the active sheet).
std::pair<std::string, std::string> splitRef(const std::string& ref)
{
    const auto bang = ref.rfind('!');
    if (bang == std::string::npos)
        return {{}, ref};
    std::string sheet = ref.substr(0, bang);
    if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'')
        sheet = sheet.substr(1, sheet.size() - 2);
    return {sheet, ref.substr(bang + 1)};
}

std::string resolvePath(const std::string& base, const std::string& path)
{
    if (path.empty() || path.front() == '/' || base.empty())
        return path;
    return base.back() == '/' ? base + path : base + "/" + path;
}

} // namespace

std::string ScenarioResult::summary(const std::string& name) const
{
    if (passed)
        return "PASS " + name + " (" + std::to_string(stepsRun) + " steps)";
    return "FAIL " + name + ", line " + std::to_string(line) + ": " + step + ": " + message;
}

// ---- the steps ----

class Harness::Steps {
public:
    explicit Steps(Harness& h) : h_(h) {}

    ScenarioResult run(const Script& script, std::ostream& out);

private:
    using Words = std::vector<Word>;

    void step(const Step& s, const Script& script, std::size_t& index);
    void need(const Words& w, std::size_t count, std::string_view form);
    std::ostream& out() { return *out_; }

    xl::Application app() { return h_.connection().attach(); }
    // The inspector of whichever office the scenario runs in, and a question to it.
    office::ObjectRef inspector();
    office::Array inspect(std::string_view what, const office::Handle& target);
    xl::Worksheet sheetOf(const std::string& name);
    xl::Range cellOf(const std::string& ref);

    void newWorkbook(const Words& w);
    void open(const Words& w);
    void activate(const Words& w);
    void select(const Words& w);
    void type(const Words& w, bool refused);
    void answer(const Words& w);
    void queueModal(const Script& script, std::size_t& index);
    void formAction(forms::Form& form, const Words& w, std::size_t from);
    void runCommand(std::string_view name);
    void press(const Words& w);
    void save(const Words& w);
    void office(const Words& w);
    void expect(const Words& w);
    void expectMessage(const Words& w);
    void expectProtection(const Words& w);
    void expectWorkbookProtection(const Words& w);
    // Steps and expectations of the user's own actions, forms and print jobs.
    void copy(const Words& w);
    void protect(const Words& w, bool on);
    void rename(const Words& w);
    void showSheet(const Words& w, bool visible);
    void close(const Words& w);
    void set(const Words& w);
    bool expectMore(const Words& w);
    void expectFormDetail(const Words& w);
    void expectPrintJob(const Words& w, office::excel::PrintRecorder::Kind kind);

    // Entries of ui().shown() that a step added, for the transcript.
    void reportShown(std::size_t from);

    Harness& h_;
    std::ostream* out_ = nullptr; // the transcript of the scenario running
    std::size_t messageCursor_ = 0; // index into shown(): message boxes before it are accounted for
    std::size_t inputCursor_ = 0;
    std::size_t printCursor_ = 0;   // print jobs before it are accounted for
    std::size_t previewCursor_ = 0; // previews likewise
    std::vector<std::string> actionFailures_; // failures inside queued form actions
};

ScenarioResult Harness::Steps::run(const Script& script, std::ostream& transcript)
{
    out_ = &transcript;
    actionFailures_.clear();
    ScenarioResult result;
    out() << "scenario " << script.name << "\n";
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        const Step& s = script.steps[i];
        const std::size_t shownBefore = h_.ui_.shown().size();
        const std::size_t failuresBefore = h_.ui_.failures().size();
        out() << "line " << s.line << ": " << s.source << "\n";
        std::string failure;
        try {
            step(s, script, i);
        } catch (const StepFailed& f) {
            failure = f.message;
        } catch (const forms::ScriptFailure& f) {
            failure = f.message;
        } catch (const office::Error& e) {
            failure = "error " + std::to_string(e.number()) + ": " + e.description();
        } catch (const std::exception& e) {
            failure = e.what();
        }
        reportShown(shownBefore);
        if (failure.empty() && h_.ui_.failures().size() > failuresBefore)
            failure = h_.ui_.failures()[failuresBefore];
        if (failure.empty() && !actionFailures_.empty())
            failure = actionFailures_.front();
        ++result.stepsRun;
        if (!failure.empty()) {
            result.passed = false;
            result.line = s.line;
            result.step = s.source;
            result.message = failure;
            break;
        }
    }
    if (result.passed && h_.ui_.pendingAnswers() > 0) {
        result.passed = false;
        result.line = script.steps.empty() ? 0 : script.steps.back().line;
        result.step = "(end of scenario)";
        result.message = std::to_string(h_.ui_.pendingAnswers()) + " queued answer(s) were never asked for";
    }
    out() << result.summary(script.name) << "\n";
    return result;
}

void Harness::Steps::reportShown(std::size_t from)
{
    const auto& shown = h_.ui_.shown();
    for (std::size_t i = from; i < shown.size(); ++i)
        out() << "  shown: " << forms::describe(shown[i]) << "\n";
}

void Harness::Steps::need(const Words& w, std::size_t count, std::string_view form)
{
    if (w.size() < count)
        failStep("expected: " + std::string(form));
}

void Harness::Steps::step(const Step& s, const Script& script, std::size_t& index)
{
    // $SCRATCH names the run's own scratch folder, in paths and in formula text alike.
    Words w = s.words;
    for (Word& word : w)
        for (auto at = word.text.find("$SCRATCH"); at != std::string::npos; at = word.text.find("$SCRATCH", at))
            word.text.replace(at, 8, h_.scratch());
    const Word& verb = w.front();
    if (h_.documentSteps_->handles(w))
        h_.documentSteps_->run(w, out());
    else if (verb.is("new"))
        newWorkbook(w);
    else if (verb.is("open"))
        open(w);
    else if (verb.is("activate"))
        activate(w);
    else if (verb.is("select"))
        select(w);
    else if (verb.is("type"))
        type(w, false);
    else if (verb.is("type-refused"))
        type(w, true);
    else if (verb.is("answer") || verb.is("cancel"))
        answer(w);
    else if (verb.is("modal"))
        queueModal(script, index);
    else if (verb.is("form")) {
        need(w, 3, "form FORM ACTION …");
        forms::Form* form = h_.ui_.findByName(w[1].text);
        if (!form)
            failStep("form " + w[1].text + " is not open");
        formAction(*form, w, 2);
    } else if (verb.is("run")) {
        need(w, 2, "run PROCEDURE");
        runCommand(w[1].text);
    } else if (verb.is("press"))
        press(w);
    else if (verb.is("save"))
        save(w);
    else if (verb.is("office"))
        office(w);
    else if (verb.is("expect"))
        expect(w);
    else if (verb.is("copy"))
        copy(w);
    else if (verb.is("protect") || verb.is("unprotect"))
        protect(w, verb.is("protect"));
    else if (verb.is("rename"))
        rename(w);
    else if (verb.is("show") || verb.is("hide"))
        showSheet(w, verb.is("show"));
    else if (verb.is("close"))
        close(w);
    else if (verb.is("set"))
        set(w);
    else
        failStep("unknown step " + verb.text);
}

xl::Worksheet Harness::Steps::sheetOf(const std::string& name)
{
    auto a = app();
    return name.empty() ? a.ActiveSheet() : a.ActiveWorkbook().Worksheets(name);
}

xl::Range Harness::Steps::cellOf(const std::string& ref)
{
    auto [sheet, address] = splitRef(ref);
    return sheetOf(sheet).Range(address);
}

void Harness::Steps::newWorkbook(const Words& w)
{
    need(w, 2, "new TEMPLATE");
    const std::string& name = w[1].text;
    const std::string path = name.front() == '/' ? name : h_.cx_.programFile(name);
    auto book = app().Workbooks().Add(path);
    out() << "  made " << book.Name() << "\n";
}

void Harness::Steps::open(const Words& w)
{
    need(w, 2, "open PATH");
    auto book = app().Workbooks().Open(resolvePath(h_.options_.baseDir, w[1].text));
    out() << "  opened " << book.Name() << "\n";
}

void Harness::Steps::activate(const Words& w)
{
    need(w, 2, "activate WORKBOOK");
    app().Workbooks(w[1].text).Activate();
}

void Harness::Steps::select(const Words& w)
{
    need(w, 2, "select SHEET [CELLS [active CELL]]");
    auto sheet = sheetOf(w[1].text);
    sheet.Select();
    if (w.size() > 2)
        sheet.Range(w[2].text).Select();
    if (w.size() > 4 && w[3].is("active"))
        sheet.Range(w[4].text).Activate(); // the cursor moves inside the selection
    else if (w.size() > 3)
        failStep("select SHEET CELLS takes `active CELL` after the cells");
}

void Harness::Steps::type(const Words& w, bool refused)
{
    need(w, 3, refused ? "type-refused CELL TEXT" : "type CELL TEXT");
    auto cell = app().ActiveSheet().Range(w[1].text);
    cell.Select();
    const Variant before = cell.Formula();
    try {
        cell.setValue(w[2].text);
    } catch (const office::Error& e) {
        if (!refused)
            failStep("the office refused the entry: " + e.description());
        if (!(cell.Formula() == before))
            failStep("the entry was refused but the cell changed");
        out() << "  refused: " << e.description() << "\n";
        return;
    }
    if (refused)
        failStep("the entry was accepted; the cell holds " + show(cell.Value()));
}

void Harness::Steps::answer(const Words& w)
{
    const bool cancel = w[0].is("cancel");
    need(w, cancel ? 2 : 3, cancel ? "cancel inputbox|open|saveas" : "answer KIND ANSWER");
    const Word& kind = w[1];
    auto& ui = h_.ui_;
    if (cancel) {
        if (kind.is("inputbox"))
            ui.cancelInputBox();
        else if (kind.is("open"))
            ui.cancelOpenFile();
        else if (kind.is("saveas"))
            ui.cancelSaveAs();
        else
            failStep("nothing called " + kind.text + " can be cancelled; use inputbox, open or saveas");
        return;
    }
    const Word& a = w[2];
    if (kind.is("msgbox")) {
        if (a.is("close"))
            ui.closeMsgBox();
        else
            ui.answerMsgBox(msgBoxResult(a));
    } else if (kind.is("inputbox")) {
        if (a.is("default"))
            ui.acceptInputBoxDefault();
        else
            ui.answerInputBox(a.text);
    } else if (kind.is("open"))
        ui.answerOpenFile(resolvePath(h_.options_.baseDir, a.text));
    else if (kind.is("saveas"))
        ui.answerSaveAs(resolvePath(h_.options_.baseDir, a.text));
    else if (kind.is("replace")) {
        if (a.is("yes"))
            ui.answerReplace(office::ReplaceAnswer::Yes);
        else if (a.is("no"))
            ui.answerReplace(office::ReplaceAnswer::No);
        else if (a.is("cancel"))
            ui.answerReplace(office::ReplaceAnswer::Cancel);
        else
            failStep("answer replace takes yes, no or cancel");
    } else if (kind.is("links"))
        ui.answerUpdateLinks(yesNo(a));
    else
        failStep("no answer kind " + kind.text + "; use msgbox, inputbox, open, saveas, replace or links");
}

// Consecutive `modal FORM ACTION …` lines for the same form make one queued answer: what the user
// does in that form when the program shows it modally.
void Harness::Steps::queueModal(const Script& script, std::size_t& index)
{
    const Step& first = script.steps[index];
    need(first.words, 3, "modal FORM ACTION …");
    const std::string formName = first.words[1].text;
    std::vector<Step> actions{first};
    while (index + 1 < script.steps.size()) {
        const Step& next = script.steps[index + 1];
        if (!next.words.front().is("modal") || next.words.size() < 3 || next.words[1].text != formName)
            break;
        actions.push_back(next);
        out() << "line " << next.line << ": " << next.source << "\n";
        ++index;
    }
    h_.ui_.onModalForm(formName, [this, actions](forms::Form& form) {
        for (const Step& s : actions) {
            try {
                formAction(form, s.words, 2);
            } catch (const StepFailed& f) {
                // Inside the program's command: record it and stop the command past its handlers.
                actionFailures_.push_back("line " + std::to_string(s.line) + " (" + s.source + "): " + f.message);
                throw forms::ScriptFailure{actionFailures_.back()};
            } catch (const office::Error& e) {
                actionFailures_.push_back("line " + std::to_string(s.line) + " (" + s.source + "): " + e.description());
                throw forms::ScriptFailure{actionFailures_.back()};
            }
        }
    });
}

void Harness::Steps::formAction(forms::Form& form, const Words& w, std::size_t from)
{
    auto& ui = h_.ui_;
    const Word& action = w[from];
    auto control = [&](std::size_t i) -> forms::Control& {
        if (w.size() <= i)
            failStep(action.text + " needs a control name");
        forms::Control* c = form.find(w[i].text);
        if (!c)
            failStep("form " + form.name() + " has no control " + w[i].text);
        return *c;
    };
    auto argument = [&](std::size_t i) -> const Word& {
        if (w.size() <= i)
            failStep(action.text + " needs one more word");
        return w[i];
    };
    if (action.is("click"))
        ui.click(control(from + 1));
    else if (action.is("select") || action.is("deselect")) {
        forms::Control& c = control(from + 1);
        const Word& item = argument(from + 2);
        const auto index = integerWord(item);
        if (auto* list = dynamic_cast<forms::ListBox*>(&c)) {
            if (action.is("deselect")) {
                if (!index)
                    failStep("deselect takes an entry number");
                ui.deselect(*list, static_cast<int>(*index));
            } else if (index)
                ui.select(*list, static_cast<int>(*index));
            else
                ui.select(*list, item.text);
        } else if (auto* combo = dynamic_cast<forms::ComboBox*>(&c); combo && action.is("select")) {
            if (index)
                ui.select(*combo, static_cast<int>(*index));
            else
                ui.select(*combo, item.text);
        } else
            failStep(c.name() + " is not a list");
    } else if (action.is("tick")) {
        auto* box = dynamic_cast<forms::CheckBox*>(&control(from + 1));
        if (!box)
            failStep(w[from + 1].text + " is not a check box");
        ui.tick(*box, w.size() > from + 2 ? yesNo(w[from + 2]) : true);
    } else if (action.is("type")) {
        forms::Control& c = control(from + 1);
        const std::string& text = argument(from + 2).text;
        if (auto* box = dynamic_cast<forms::TextBox*>(&c))
            ui.type(*box, text);
        else if (auto* combo = dynamic_cast<forms::ComboBox*>(&c))
            ui.type(*combo, text);
        else
            failStep(c.name() + " takes no text");
    } else if (action.is("enter"))
        ui.pressEnter(form);
    else if (action.is("escape"))
        ui.pressEscape(form);
    else if (action.is("close"))
        ui.closeBox(form);
    else if (action.is("key")) {
        const std::string& key = argument(from + 1).text;
        if (key.size() != 1)
            failStep("key takes one letter");
        ui.pressAccessKey(form, key[0]);
    } else
        failStep("no form action " + action.text + "; use click, select, deselect, tick, type, enter, escape, "
                                                    "close or key");
}

void Harness::Steps::runCommand(std::string_view name)
{
    const shell::CommandRun run = h_.commands_.run(name, h_.cx_);
    if (run.outcome == shell::CommandRun::Outcome::Unknown)
        failStep("no command is registered as " + std::string(name));
    if (run.outcome == shell::CommandRun::Outcome::EndedByFailure)
        out() << "  ended by failure: " << run.failure << "\n";
}

void Harness::Steps::press(const Words& w)
{
    need(w, 2, "press D|E|R|B");
    const auto& key = w[1].text;
    const auto name = key.size() == 1 ? shell::hotkeyCommand(key[0]) : std::nullopt;
    if (!name)
        failStep("no hotkey Ctrl+" + key);
    out() << "  Ctrl+" << key << " runs " << *name << "\n";
    runCommand(*name);
}

void Harness::Steps::save(const Words& w)
{
    need(w, 2, "save [WORKBOOK] PATH");
    auto book = w.size() > 2 ? app().Workbooks(w[1].text) : app().ActiveWorkbook();
    book.SaveAs(resolvePath(h_.options_.baseDir, w.back().text));
    out() << "  saved as " << book.FullName() << "\n";
}

void Harness::Steps::office(const Words& w)
{
    need(w, 2, "office start|stop");
    auto& office = h_.office_;
    if (w[1].is("start")) {
        if (h_.remote_ && !h_.connection().isRunning())
            h_.remote_->start();
        else if (!office.isRunning())
            h_.connection_.create();
    } else if (w[1].is("stop")) {
        if (h_.remote_)
            h_.remote_->stop();
        while (office.isRunning())
            office.quit(office.attach());
    } else
        failStep("office takes start or stop");
}

void Harness::Steps::expect(const Words& w)
{
    need(w, 2, "expect WHAT …");
    const Word& what = w[1];
    if (what.is("message")) {
        expectMessage(w);
        return;
    }
    if (what.is("no-more-messages")) {
        const auto& shown = h_.ui_.shown();
        for (std::size_t i = messageCursor_; i < shown.size(); ++i)
            if (shown[i].kind == forms::ShownKind::MsgBox)
                failStep("a message was shown that no expectation accounts for: " + forms::describe(shown[i]));
        messageCursor_ = shown.size();
        return;
    }
    if (what.is("inputbox")) {
        need(w, 3, "expect inputbox PROMPT [title TITLE]");
        const auto& shown = h_.ui_.shown();
        while (inputCursor_ < shown.size() && shown[inputCursor_].kind != forms::ShownKind::InputBox)
            ++inputCursor_;
        if (inputCursor_ == shown.size())
            failStep("no further input box was shown");
        const forms::Shown& box = shown[inputCursor_++];
        if (box.text != w[2].text)
            failStep("the input box asked " + quote(box.text) + ", not " + quote(w[2].text));
        if (w.size() > 4 && w[3].is("title") && box.title != w[4].text)
            failStep("the input box's title is " + quote(box.title) + ", not " + quote(w[4].text));
        return;
    }
    if (what.is("protection")) {
        expectProtection(w);
        return;
    }
    if (what.is("workbook-protection")) {
        expectWorkbookProtection(w);
        return;
    }
    if (expectMore(w))
        return;
    if (what.is("form") && w.size() > 3 && !w[3].is("open") && !w[3].is("closed")) {
        expectFormDetail(w);
        return;
    }
    if (what.is("form")) {
        need(w, 4, "expect form FORM open|closed");
        const bool open = h_.ui_.findByName(w[2].text) != nullptr;
        if (open != w[3].is("open"))
            failStep("form " + w[2].text + " is " + (open ? "open" : "closed"));
        return;
    }
    if (what.is("workbooks")) {
        need(w, 3, "expect workbooks N");
        const auto n = integerWord(w[2]);
        const long actual = app().Workbooks().Count();
        if (!n || *n != actual)
            failStep(std::to_string(actual) + " workbook(s) are open, expected " + w[2].text);
        return;
    }
    need(w, 4, "expect " + what.text + " WHERE VALUE");
    const std::string& where = w[2].text;
    const Word& expected = w[3];
    if (what.is("value")) {
        const Variant actual = cellOf(where).Value();
        if (!sameValue(actual, expected))
            failStep(where + " holds " + show(actual) + ", expected " +
                     (expected.quoted ? quote(expected.text) : expected.text));
    } else if (what.is("formula")) {
        const Variant actual = cellOf(where).Formula();
        if (!actual.isString() || actual.string() != expected.text)
            failStep(where + " has the formula " + show(actual) + ", expected " + quote(expected.text));
    } else if (what.is("row-height") || what.is("row-hidden")) {
        auto [sheet, row] = splitRef(where);
        auto rows = sheetOf(sheet).Rows(row);
        if (what.is("row-height")) {
            const auto n = numberWord(expected);
            if (!n)
                failStep("a row height is a number of points");
            const Variant h = rows.RowHeight();
            if (!h.isNumber() || std::fabs(h.number() - *n) > 1e-6)
                failStep("row " + where + " is " + show(h) + " points high, expected " + expected.text);
        } else {
            const bool hidden = rows.Hidden().boolean();
            if (hidden != yesNo(expected))
                failStep("row " + where + (hidden ? " is hidden" : " is not hidden"));
        }
    } else if (what.is("sheet")) {
        const long v = static_cast<long>(sheetOf(where).Visible().number());
        const std::string actual = v == -1 ? "visible" : v == 2 ? "very-hidden" : "hidden";
        if (!expected.is(actual))
            failStep("sheet " + where + " is " + actual + ", expected " + expected.text);
    } else if (what.is("print-area")) {
        const Variant area = sheetOf(where).PageSetup().PrintArea();
        const std::string actual = area.isString() ? area.string() : "none";
        if (actual != expected.text)
            failStep("the print area of " + where + " is " + actual + ", expected " + expected.text);
    } else if (what.is("active")) {
        auto a = app();
        const std::string actual = where == "workbook" ? a.ActiveWorkbook().Name()
                                   : where == "sheet"  ? a.ActiveSheet().Name()
                                   : where == "cell"   ? a.ActiveCell().Address()
                                                       : (failStep("expect active workbook|sheet|cell NAME"), "");
        if (actual != expected.text)
            failStep("the active " + where + " is " + quote(actual) + ", expected " + quote(expected.text));
    } else
        failStep("nothing to expect called " + what.text);
}

// expect message TEXT [title TITLE] [buttons vbYesNo] [icon vbQuestion]: the next message box not
// yet accounted for.
void Harness::Steps::expectMessage(const Words& w)
{
    need(w, 3, "expect message TEXT [title TITLE] [buttons BUTTONS] [icon ICON] [default N] [answer A]");
    const auto& shown = h_.ui_.shown();
    while (messageCursor_ < shown.size() && shown[messageCursor_].kind != forms::ShownKind::MsgBox)
        ++messageCursor_;
    if (messageCursor_ == shown.size())
        failStep("no further message was shown; expected " + quote(w[2].text));
    const forms::Shown& box = shown[messageCursor_++];
    if (box.text != w[2].text)
        failStep("the message was " + quote(box.text) + ", expected " + quote(w[2].text));
    for (std::size_t i = 3; i + 1 < w.size(); i += 2) {
        const Word& key = w[i];
        const std::string& want = w[i + 1].text;
        std::string actual;
        if (key.is("title"))
            actual = box.title;
        else if (key.is("buttons"))
            actual = std::string(box.buttons());
        else if (key.is("icon"))
            actual = box.icon() == forms::MsgIcon::None ? "none" : std::string(forms::iconName(box.icon()));
        else if (key.is("answer"))
            actual = box.answer;
        else if (key.is("default"))
            actual = std::to_string((box.style & 0xF00) / 256 + 1); // vbDefaultButton1 … 4
        else
            failStep("a message has a title, buttons, icon, default or answer, not " + key.text);
        if (actual != want)
            failStep("the message " + quote(box.text) + " has " + key.text + " " + quote(actual) + ", expected " +
                     quote(want));
    }
    if (w.size() % 2 == 0)
        failStep("expect message: " + w.back().text + " has no value");
}

// expect protection SHEET off | on [formatting] [password PW]. `on` alone is a sheet whose cells
// are protected and formatting not allowed; `on formatting` allows formatting cells.
void Harness::Steps::expectProtection(const Words& w)
{
    need(w, 4, "expect protection SHEET off|on [formatting] [password PW]");
    const office::Array pr = inspect("SheetProtection", sheetOf(w[2].text));
    const bool isProtected = pr(1, 1).boolean();
    const bool want = yesNo(w[3]);
    if (isProtected != want)
        failStep("sheet " + w[2].text + (isProtected ? " is protected" : " is not protected"));
    if (!want)
        return;
    bool formatting = false;
    for (std::size_t i = 4; i < w.size(); ++i) {
        if (w[i].is("formatting"))
            formatting = true;
        else if (w[i].is("password") && i + 1 < w.size()) {
            if (pr(1, 6).integer() != office::calc::legacyPasswordHash(w[i + 1].text))
                failStep("sheet " + w[2].text + " is protected with another password");
            ++i;
        } else
            failStep("protection takes formatting and password PW, not " + w[i].text);
    }
    if (!pr(1, 2).boolean() || !pr(1, 3).boolean() || !pr(1, 4).boolean())
        failStep("sheet " + w[2].text + " is protected without all of contents, drawing objects and scenarios");
    const bool allowsFormatting = pr(1, 5).boolean();
    if (allowsFormatting != formatting)
        failStep("sheet " + w[2].text + (allowsFormatting ? " allows" : " does not allow") + " formatting cells");
}

// expect workbook-protection on|off [password PW], of the active workbook.
void Harness::Steps::expectWorkbookProtection(const Words& w)
{
    need(w, 3, "expect workbook-protection on|off [password PW]");
    const office::Array pr = inspect("WorkbookProtection", app().ActiveWorkbook());
    const bool locked = pr(1, 1).boolean();
    const bool want = yesNo(w[2]);
    if (locked != want)
        failStep(std::string("the workbook structure is ") + (locked ? "protected" : "not protected"));
    if (want && w.size() > 4 && w[3].is("password") && pr(1, 2).integer() != office::calc::legacyPasswordHash(w[4].text))
        failStep("the workbook is protected with another password");
}

office::ObjectRef Harness::Steps::inspector()
{
    if (h_.remote_)
        return h_.remote_->connection().attachKind(kInspectorKind);
    return std::make_shared<ProtectionInspector>(h_.office_, h_.printer_);
}

office::Array Harness::Steps::inspect(std::string_view what, const office::Handle& target)
{
    return inspector()->call(what, {target.asVariant()}).array();
}

// ---- the user's own actions ----

// copy CELLS: Range.Copy, the copy stays pending (copy mode) until something ends it.
void Harness::Steps::copy(const Words& w)
{
    need(w, 2, "copy CELLS");
    cellOf(w[1].text).Copy();
}

// protect SHEET [password PW] / unprotect SHEET [password PW]: what the user does through the
// office's own protection dialog. Unprotecting without a password uses the project's sheet password,
// which is how a user of the program lifts it (the protection wizard).
void Harness::Steps::protect(const Words& w, bool on)
{
    need(w, 2, on ? "protect SHEET [password PW]" : "unprotect SHEET [password PW]");
    auto sheet = sheetOf(w[1].text);
    std::string password = on ? std::string() : std::string("7747fcsl59lxp7nk");
    if (w.size() > 3 && w[2].is("password"))
        password = w[3].text;
    else if (w.size() > 2)
        failStep("protection takes `password PW`, not " + w[2].text);
    if (on)
        sheet.Protect(password);
    else
        sheet.Unprotect(password);
}

// rename SHEET NAME: the user renames a tab; a workbook whose structure is protected refuses it.
void Harness::Steps::rename(const Words& w)
{
    need(w, 3, "rename SHEET NAME");
    sheetOf(w[1].text).setName(w[2].text);
}

// show SHEET / hide SHEET: the office's Unhide and Hide of a sheet tab.
void Harness::Steps::showSheet(const Words& w, bool visible)
{
    need(w, 2, visible ? "show SHEET" : "hide SHEET");
    sheetOf(w[1].text).setVisible(visible ? Variant(-1L) : Variant(0L));
}

// close [WORKBOOK]: closes the active (or named) workbook without saving it.
void Harness::Steps::close(const Words& w)
{
    auto book = w.size() > 1 ? app().Workbooks(w[1].text) : app().ActiveWorkbook();
    const std::string name = book.Name();
    book.Close(false);
    out() << "  closed " << name << "\n";
}

// set version V: Application.Version of the running instance and of instances made from now on.
void Harness::Steps::set(const Words& w)
{
    need(w, 3, "set version VERSION");
    if (!w[1].is("version"))
        failStep("set takes version");
    inspector()->call("SetVersion", {Variant(w[2].text)});
}

// The expectations of the user's view: status bar, screen updating, cells, page setup, sheets,
// print jobs. False when `w` is none of them.
bool Harness::Steps::expectMore(const Words& w)
{
    const Word& what = w[1];
    if (what.is("status-bar")) {
        need(w, 3, "expect status-bar TEXT|default");
        const Variant bar = app().StatusBar();
        const bool isDefault = bar.isBoolean() && !bar.boolean();
        if (!w[2].quoted && (w[2].is("default") || w[2].is("false"))) {
            if (!isDefault)
                failStep("the status bar reads " + show(bar));
        } else if (isDefault || office::vb::CStr(bar) != w[2].text)
            failStep("the status bar reads " + (isDefault ? std::string("the office's own text") : show(bar)) +
                     ", expected " + quote(w[2].text));
        return true;
    }
    if (what.is("screen-updating")) {
        need(w, 3, "expect screen-updating on|off");
        const bool on = app().ScreenUpdating();
        if (on != yesNo(w[2]))
            failStep(std::string("screen updating is ") + (on ? "on" : "off"));
        return true;
    }
    if (what.is("locked")) {
        need(w, 4, "expect locked CELL yes|no");
        const Variant locked = cellOf(w[2].text).Locked();
        if (!locked.isBoolean() || locked.boolean() != yesNo(w[3]))
            failStep(w[2].text + " is " + (locked.isBoolean() ? (locked.boolean() ? "locked" : "not locked")
                                                              : "partly locked"));
        return true;
    }
    if (what.is("font-colour")) {
        need(w, 4, "expect font-colour CELL N");
        const Variant colour = cellOf(w[2].text).Font().ColorIndex();
        if (!sameValue(colour, w[3]))
            failStep("the font colour of " + w[2].text + " is " + show(colour) + ", expected " + w[3].text);
        return true;
    }
    if (what.is("page-setup")) {
        need(w, 5, "expect page-setup SHEET FIELD VALUE");
        // FIELD is the PageSetup property: Orientation, Zoom, LeftMargin, CenterHeader, PrintTitleRows …
        const Variant actual = sheetOf(w[2].text).PageSetup().object()->get(w[3].text);
        if (!sameValue(actual, w[4]))
            failStep("the page setup of " + w[2].text + " has " + w[3].text + " " + show(actual) + ", expected " +
                     (w[4].quoted ? quote(w[4].text) : w[4].text));
        return true;
    }
    if (what.is("sheet-order")) {
        need(w, 3, "expect sheet-order SHEET …");
        auto sheets = app().ActiveWorkbook().Sheets();
        std::string actual, expected;
        for (long i = 1; i <= sheets.Count(); ++i)
            actual += (i > 1 ? " " : "") + sheets.Item(i).Name();
        for (std::size_t i = 2; i < w.size(); ++i)
            expected += (i > 2 ? " " : "") + w[i].text;
        if (actual != expected)
            failStep("the sheets are in the order " + actual);
        return true;
    }
    if (what.is("no-sheet")) {
        need(w, 3, "expect no-sheet NAME");
        bool found = true;
        try {
            sheetOf(w[2].text);
        } catch (const office::Error&) {
            found = false;
        }
        if (found)
            failStep("the workbook has a sheet " + w[2].text);
        return true;
    }
    if (what.is("printed") || what.is("previewed")) {
        expectPrintJob(w, what.is("printed") ? office::excel::PrintRecorder::Kind::Print
                                             : office::excel::PrintRecorder::Kind::Preview);
        return true;
    }
    return false;
}

// expect form FORM caption TEXT | enabled CONTROL yes|no | text CONTROL TEXT | list CONTROL E… |
// selected CONTROL E…
void Harness::Steps::expectFormDetail(const Words& w)
{
    need(w, 5, "expect form FORM caption|enabled|text|list|selected …");
    forms::Form* form = h_.ui_.findByName(w[2].text);
    if (!form)
        failStep("form " + w[2].text + " is not open");
    const Word& what = w[3];
    if (what.is("caption")) {
        if (form->caption() != w[4].text)
            failStep("the caption is " + quote(form->caption()));
        return;
    }
    forms::Control* c = form->find(w[4].text);
    if (!c)
        failStep("form " + w[2].text + " has no control " + w[4].text);
    if (what.is("enabled")) {
        need(w, 6, "expect form FORM enabled CONTROL yes|no");
        if (c->enabled() != yesNo(w[5]))
            failStep(w[4].text + (c->enabled() ? " is enabled" : " is disabled"));
        return;
    }
    if (what.is("text")) {
        need(w, 6, "expect form FORM text CONTROL TEXT");
        std::string actual;
        if (auto* box = dynamic_cast<forms::TextBox*>(c))
            actual = box->text();
        else if (auto* combo = dynamic_cast<forms::ComboBox*>(c))
            actual = combo->text();
        else
            failStep(w[4].text + " holds no text");
        if (actual != w[5].text)
            failStep(w[4].text + " holds " + quote(actual));
        return;
    }
    auto* list = dynamic_cast<forms::ListControl*>(c);
    if (!list)
        failStep(w[4].text + " is not a list");
    std::vector<std::string> actual;
    for (int i = 0; i < list->listCount(); ++i) {
        bool chosen = true;
        if (what.is("selected")) {
            if (auto* box = dynamic_cast<forms::ListBox*>(c))
                chosen = box->selected(i);
            else
                chosen = list->listIndex() == i;
        } else if (!what.is("list"))
            failStep("a form has caption, enabled, text, list or selected, not " + what.text);
        if (chosen)
            actual.push_back(list->list(i));
    }
    std::vector<std::string> expected;
    for (std::size_t i = 5; i < w.size(); ++i)
        expected.push_back(w[i].text);
    if (actual != expected) {
        std::string shownEntries;
        for (const auto& e : actual)
            shownEntries += " " + quote(e);
        failStep(w[4].text + (what.is("list") ? " lists" : " has selected") +
                 (shownEntries.empty() ? std::string(" nothing") : shownEntries));
    }
}

// expect printed SHEET [copies N] / expect previewed SHEET: the next print job (or preview) not yet
// accounted for is of that sheet of the active workbook.
void Harness::Steps::expectPrintJob(const Words& w, office::excel::PrintRecorder::Kind kind)
{
    const bool print = kind == office::excel::PrintRecorder::Kind::Print;
    need(w, 3, print ? "expect printed SHEET [copies N]" : "expect previewed SHEET");
    // {sheet, copies} a row per job, asked of the office the scenario runs in.
    const Variant answer = inspector()->call("PrintJobs", {Variant(print)});
    const office::Array jobs = answer.isArray() ? answer.array() : office::Array(1, 2);
    std::size_t& cursor = print ? printCursor_ : previewCursor_;
    if (!answer.isArray() || static_cast<long>(cursor) >= jobs.rows())
        failStep(std::string("no further ") + (print ? "print job" : "preview") + " was sent");
    const long row = static_cast<long>(++cursor);
    const std::string sheet = office::vb::CStr(jobs(row, 1));
    const long copies = static_cast<long>(jobs(row, 2).number());
    if (sheet != w[2].text)
        failStep(std::string(print ? "printed " : "previewed ") + quote(sheet) + ", expected " + quote(w[2].text));
    if (w.size() > 4 && w[3].is("copies")) {
        const auto n = integerWord(w[4]);
        if (!n || *n != copies)
            failStep(std::to_string(copies) + " copies were printed, expected " + w[4].text);
    }
}

// ---- the harness ----

Harness::Harness(const shell::CommandTable& commands, HarnessOptions options)
    : clock_(options.now),
      files_(std::make_shared<MemoryTemplates>(options.files ? options.files : office::excel::diskWorkbookFiles())),
      printer_(std::make_shared<office::excel::PrintRecorder>(std::make_shared<office::excel::OfficeDialogHost>(ui_))),
      office_(office::excel::OfficeServices{options.engine ? options.engine : engineAt(options.now),
                                            files_, printer_, "11.0"}),
      word_(office::word::WordServices{office::word::spreadsheetLinks(office_), documentFiles_.loader()}),
      connection_(office_, &word_),
      remote_(options.remoteOfficeProgram.empty()
                  ? nullptr
                  : std::make_unique<PrivateOffice>(options.remoteOfficeProgram, options.programFolder, ui_)),
      cx_(remote_ ? static_cast<shell::OfficeConnection&>(remote_->connection()) : connection_, ui_, ui_,
          options.programFolder, clock_),
      commands_(commands),
      options_(std::move(options)),
      steps_(std::make_unique<Steps>(*this)),
      documentSteps_(std::make_unique<DocumentSteps>(
          cx_,
          [this]() -> office::ObjectRef {
              if (remote_) return remote_->connection().attachKind(kWordInspectorKind);
              return std::make_shared<WordInspector>(word_);
          },
          [this](const std::string& path) { return resolvePath(options_.baseDir, path); }))
{
    if (remote_)
        remote_->start();
    else
        connection_.create();
}

Harness::~Harness()
{
    if (!scratch_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch_, ignored);
    }
}

const std::string& Harness::scratch()
{
    if (scratch_.empty()) {
        std::string name = (std::filesystem::temp_directory_path() / "wz-scenario-XXXXXX").string();
        if (!::mkdtemp(name.data()))
            failStep("no scratch folder can be made");
        scratch_ = name;
    }
    return scratch_;
}

void Harness::addTemplate(std::string_view fileName, MemoryTemplates::Builder build)
{
    files_->add(cx_.programFile(fileName), std::move(build));
}

void Harness::addDocumentTemplate(std::string_view fileName, MemoryDocuments::Builder build)
{
    documentFiles_.add(cx_.programFile(fileName), std::move(build));
}

ScenarioResult Harness::run(const Script& script, std::ostream& transcript)
{
    // The scratch folder is named $SCRATCH in the transcript, as in the steps, so that runs in
    // different folders (in-process and remote) print the same.
    std::ostringstream text;
    const ScenarioResult result = steps_->run(script, text);
    std::string shown = text.str();
    if (!scratch_.empty())
        for (std::size_t at = shown.find(scratch_); at != std::string::npos; at = shown.find(scratch_, at))
            shown.replace(at, scratch_.size(), "$SCRATCH");
    transcript << shown;
    return result;
}

} // namespace scenario
