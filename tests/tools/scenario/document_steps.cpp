#include "document_steps.h"

#include "office/automation/error.h"
#include "office/automation/vb.h"

#include <stdexcept>

namespace scenario {

namespace wd = office::wd;

namespace {

[[noreturn]] void fail(const std::string& message)
{
    throw std::runtime_error(message);
}

void need(const std::vector<Word>& w, std::size_t count, const std::string& form)
{
    if (w.size() < count) fail("expected: " + form);
}

std::string quote(const std::string& s)
{
    std::string out = "\"";
    for (char c : s)
        out += c == '\n' ? std::string("\\n") : c == '"' ? std::string("\\\"") : std::string(1, c);
    return out + "\"";
}

long number(const Word& w)
{
    try {
        std::size_t used = 0;
        const long n = std::stol(w.text, &used);
        if (used == w.text.size()) return n;
    } catch (const std::exception&) {
    }
    fail("expected a number, found " + w.text);
}

void compare(const std::string& what, const std::string& actual, const std::string& expected)
{
    if (actual != expected) fail(what + " is " + quote(actual) + ", expected " + quote(expected));
}

// A long text cut for a message, at a character boundary.
std::string excerpt(const std::string& text)
{
    constexpr std::size_t kLimit = 300;
    if (text.size() <= kLimit) return quote(text);
    std::size_t end = kLimit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return quote(text.substr(0, end)) + "…";
}

bool yesNo(const Word& w)
{
    if (w.is("yes")) return true;
    if (w.is("no")) return false;
    fail("expected yes or no, found " + w.text);
}

std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : " ") + quote(n);
    return out.empty() ? "none" : out;
}

} // namespace

std::string scenarioText(std::string text)
{
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.size() >= 1 && text.back() == '\a') // a cell's end mark
        text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    for (char& c : text)
        if (c == '\r' || c == '\v') c = '\n';
    return text;
}

DocumentSteps::DocumentSteps(shell::Context& cx, std::function<office::ObjectRef()> inspector,
                             std::function<std::string(const std::string&)> resolve)
    : cx_(cx), inspector_(std::move(inspector)), resolve_(std::move(resolve))
{
}

bool DocumentSteps::handles(const std::vector<Word>& w) const
{
    if (w.empty()) return false;
    if (w[0].is("word") || w[0].is("doc")) return true;
    if (!w[0].is("expect") || w.size() < 2) return false;
    for (const char* what :
         {"doc-text", "doc-contains", "doc-lacks", "doc-saved", "field", "bookmark", "header",
          "active-document", "documents", "document-names", "word-instances", "word-visible",
          "word-status-bar", "selection", "cursor", "table-cell", "table-row", "reference"})
        if (w[1].is(what)) return true;
    return false;
}

void DocumentSteps::run(const std::vector<Word>& w, std::ostream& out)
{
    if (w[0].is("word"))
        word(w);
    else if (w[0].is("doc"))
        doc(w, out);
    else
        expect(w);
}

wd::Application DocumentSteps::app()
{
    if (instance_ > 0) return wd::Application(inspector_()->call("Instance", {instance_}));
    if (!cx_.office().isWordRunning()) fail("no word processor runs (use: word start)");
    return cx_.office().attachWord();
}

wd::Document DocumentSteps::document(const std::vector<Word>& w, std::size_t nameAt)
{
    return w.size() > nameAt ? app().Documents().Item(w[nameAt].text) : app().ActiveDocument();
}

long DocumentSteps::instanceCount()
{
    return office::vb::CLng(inspector_()->get("Count"));
}

// word start | stop | close [N] | use N | use attached
void DocumentSteps::word(const std::vector<Word>& w)
{
    need(w, 2, "word start|stop|close|use");
    if (w[1].is("start")) {
        cx_.office().createWord().setVisible(true);
    } else if (w[1].is("stop")) {
        inspector_()->call("QuitAll");
    } else if (w[1].is("close")) {
        // The user closes an instance: by default the one attaching reaches, the earliest started.
        if (instanceCount() == 0) fail("no word processor runs");
        inspector_()->call("Quit", {w.size() > 2 ? number(w[2]) : 1L});
    } else if (w[1].is("use")) {
        need(w, 3, "word use N|attached");
        const long n = w[2].is("attached") ? 0 : number(w[2]);
        if (n < 1 && !w[2].is("attached")) fail("instances are counted from 1");
        instance_ = n;
    } else {
        fail("word takes start, stop, close or use");
    }
}

void DocumentSteps::doc(const std::vector<Word>& w, std::ostream& out)
{
    need(w, 2, "doc new|open|activate|cursor|select|type|save …");
    const Word& verb = w[1];
    if (verb.is("new")) {
        need(w, 3, "doc new TEMPLATE");
        const std::string& name = w[2].text;
        auto d = app().Documents().Add(name.front() == '/' ? name : cx_.programFile(name));
        out << "  made " << d.Name() << "\n";
    } else if (verb.is("open")) {
        need(w, 3, "doc open PATH");
        auto d = app().Documents().Open(resolve_(w[2].text));
        out << "  opened " << d.Name() << "\n";
    } else if (verb.is("activate")) {
        need(w, 3, "doc activate NAME");
        app().Documents().Item(w[2].text).Activate();
    } else if (verb.is("cursor") || verb.is("select")) {
        cursor(w);
    } else if (verb.is("type")) {
        need(w, 3, "doc type TEXT");
        app().Selection().TypeText(w[2].text);
    } else if (verb.is("save")) {
        need(w, 3, "doc save [DOCUMENT] PATH");
        auto d = document(w, w.size() > 3 ? 2 : 99);
        d.SaveAs(resolve_(w.back().text));
        out << "  saved as " << d.FullName() << "\n";
    } else {
        fail("no document step " + verb.text);
    }
}

// doc cursor bookmark NAME | before TEXT | after TEXT | start | end; doc select TEXT.
void DocumentSteps::cursor(const std::vector<Word>& w)
{
    auto a = app();
    auto sel = a.Selection();
    if (w[1].is("select") || (w.size() > 2 && (w[2].is("before") || w[2].is("after")))) {
        const bool select = w[1].is("select");
        need(w, select ? 3 : 4, "doc select TEXT | doc cursor before|after TEXT");
        const std::string& text = w.back().text;
        sel.HomeKey();
        auto find = sel.Find();
        find.setText(text);
        if (!find.Execute()) fail("the document holds no " + quote(text));
        if (!select) {
            const long at = w[2].is("before") ? sel.Start() : sel.End();
            sel.SetRange(at, at);
        }
        return;
    }
    need(w, 3, "doc cursor bookmark NAME|before TEXT|after TEXT|start|end");
    if (w[2].is("bookmark")) {
        need(w, 4, "doc cursor bookmark NAME");
        sel.GoTo(wd::GoToBookmark, w[3].text);
    } else if (w[2].is("start")) {
        sel.HomeKey();
    } else if (w[2].is("end")) {
        sel.EndKey();
    } else {
        fail("the cursor goes to a bookmark, before or after a text, the start or the end");
    }
}

void DocumentSteps::expect(const std::vector<Word>& w)
{
    const Word& what = w[1];
    if (what.is("doc-text") || what.is("doc-contains") || what.is("doc-lacks")) {
        need(w, 3, "expect " + what.text + " [DOCUMENT] TEXT");
        const std::string text = scenarioText(document(w, w.size() > 3 ? 2 : 99).Content().Text());
        const bool holds = text.find(w.back().text) != std::string::npos;
        if (what.is("doc-text"))
            compare("the document's text", text, w.back().text);
        else if (what.is("doc-contains") && !holds)
            fail("the document's text " + excerpt(text) + " does not hold " + quote(w.back().text));
        else if (what.is("doc-lacks") && holds)
            fail("the document's text holds " + quote(w.back().text));
    } else if (what.is("doc-saved")) {
        need(w, 3, "expect doc-saved [DOCUMENT] yes|no");
        auto d = document(w, w.size() > 3 ? 2 : 99);
        if (d.Saved() != yesNo(w.back()))
            fail(d.Name() + (d.Saved() ? " has no unsaved changes" : " has unsaved changes"));
    } else if (what.is("field")) {
        need(w, 5, "expect field N code|result TEXT");
        auto field = app().ActiveDocument().Fields().Item(number(w[2]));
        if (w[3].is("code"))
            compare("the code of field " + w[2].text, field.Code().Text(), w[4].text);
        else if (w[3].is("result"))
            compare("the result of field " + w[2].text, scenarioText(field.Result().Text()), w[4].text);
        else
            fail("a field has a code and a result, not " + w[3].text);
    } else if (what.is("bookmark")) {
        need(w, 4, "expect bookmark NAME TEXT");
        compare("bookmark " + w[2].text,
                scenarioText(app().ActiveDocument().Bookmarks().Item(w[2].text).Range().Text()), w[3].text);
    } else if (what.is("header")) {
        need(w, 4, "expect header SECTION TEXT");
        auto header = app().ActiveDocument().Sections().Item(number(w[2])).Headers(wd::HeaderFooterPrimary);
        compare("the header of section " + w[2].text, scenarioText(header.Range().Text()), w[3].text);
    } else if (what.is("selection")) {
        need(w, 3, "expect selection TEXT");
        compare("the selection", scenarioText(app().Selection().Text()), w[2].text);
    } else if (what.is("cursor")) {
        need(w, 4, "expect cursor bookmark NAME");
        if (!w[2].is("bookmark")) fail("expected: expect cursor bookmark NAME");
        auto a = app();
        auto sel = a.Selection();
        auto mark = a.ActiveDocument().Bookmarks().Item(w[3].text).Range();
        if (sel.StoryType() != wd::MainTextStory || sel.Start() != mark.Start() || sel.End() != mark.End())
            fail("the selection is " + std::to_string(sel.Start()) + "–" + std::to_string(sel.End()) +
                 (sel.StoryType() == wd::MainTextStory ? "" : " outside the main text") + ", bookmark " +
                 w[3].text + " " + std::to_string(mark.Start()) + "–" + std::to_string(mark.End()));
    } else if (what.is("table-cell") || what.is("table-row")) {
        expectTable(w);
    } else if (what.is("reference")) {
        need(w, 4, "expect reference WordApp|ExcelApp set|empty");
        bool held;
        if (w[2].is("WordApp"))
            held = cx_.hasWordApp();
        else if (w[2].is("ExcelApp"))
            held = cx_.hasExcelApp();
        else
            fail("the program's references are WordApp and ExcelApp, not " + w[2].text);
        if (!w[3].is("set") && !w[3].is("empty")) fail("a reference is set or empty, not " + w[3].text);
        if (held != w[3].is("set")) fail(w[2].text + (held ? " is set" : " is empty"));
    } else {
        expectInstance(w);
    }
}

// Expectations on the word-processor instances and the documents of the one the steps address.
void DocumentSteps::expectInstance(const std::vector<Word>& w)
{
    const Word& what = w[1];
    if (what.is("word-instances")) {
        need(w, 3, "expect word-instances N");
        const long n = instanceCount();
        if (n != number(w[2]))
            fail(std::to_string(n) + " word-processor instance(s) run, expected " + w[2].text);
    } else if (what.is("documents")) {
        need(w, 3, "expect documents N");
        const long n = instance_ == 0 && !cx_.office().isWordRunning() ? 0 : app().Documents().Count();
        if (n != number(w[2])) fail(std::to_string(n) + " document(s) are open, expected " + w[2].text);
    } else if (what.is("document-names")) {
        auto documents = app().Documents();
        std::vector<std::string> names, expected;
        for (long i = 1, n = documents.Count(); i <= n; ++i)
            names.push_back(documents.Item(i).Name());
        for (std::size_t i = 2; i < w.size(); ++i)
            expected.push_back(w[i].text);
        if (names != expected) fail("the documents are " + joined(names) + ", expected " + joined(expected));
    } else if (what.is("active-document")) {
        need(w, 3, "expect active-document NAME");
        compare("the active document", app().ActiveDocument().Name(), w[2].text);
    } else if (what.is("word-visible")) {
        need(w, 3, "expect word-visible yes|no");
        const bool visible = app().Visible();
        if (visible != yesNo(w[2]))
            fail(std::string("the word processor is ") + (visible ? "visible" : "hidden"));
    } else if (what.is("word-status-bar")) {
        need(w, 3, "expect word-status-bar TEXT");
        compare("the word processor's status bar", office::vb::CStr(app().StatusBar()), w[2].text);
    }
}

// expect table-cell N ROW COLUMN TEXT; expect table-row N ROW TEXT … (every cell of the row).
void DocumentSteps::expectTable(const std::vector<Word>& w)
{
    const bool row = w[1].is("table-row");
    need(w, row ? 4 : 6, row ? "expect table-row N ROW TEXT …" : "expect table-cell N ROW COLUMN TEXT");
    auto table = app().ActiveDocument().Tables().Item(number(w[2]));
    const long r = number(w[3]);
    auto cellText = [&](long c) { return scenarioText(table.Cell(r, c).Range().Text()); };
    const std::string where = "table " + w[2].text + " (" + w[3].text + ", ";
    if (!row) {
        compare(where + w[4].text + ")", cellText(number(w[4])), w[5].text);
        return;
    }
    const long cells = static_cast<long>(w.size()) - 4;
    for (long c = 1; c <= cells; ++c)
        compare(where + std::to_string(c) + ")", cellText(c), w[3 + c].text);
    bool more = true;
    try {
        table.Cell(r, cells + 1);
    } catch (const office::Error&) {
        more = false;
    }
    if (more)
        fail("row " + w[3].text + " of table " + w[2].text + " has more than " + std::to_string(cells) +
             " cells");
}

} // namespace scenario
