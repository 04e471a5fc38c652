#include "document_steps.h"

#include "office/automation/error.h"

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

DocumentSteps::DocumentSteps(shell::OfficeConnection& connection, office::word::Office& office,
                             std::function<std::string(const std::string&)> programFile,
                             std::function<std::string(const std::string&)> resolve)
    : connection_(connection), office_(office), programFile_(std::move(programFile)),
      resolve_(std::move(resolve))
{
}

bool DocumentSteps::handles(const std::vector<Word>& w) const
{
    if (w.empty()) return false;
    if (w[0].is("word") || w[0].is("doc")) return true;
    if (!w[0].is("expect") || w.size() < 2) return false;
    for (const char* what : {"doc-text", "doc-contains", "field", "bookmark", "header", "active-document",
                             "documents", "word-instances", "selection"})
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
    if (!connection_.isWordRunning()) fail("no word processor runs (use: word start)");
    return connection_.attachWord();
}

wd::Document DocumentSteps::document(const std::vector<Word>& w, std::size_t nameAt)
{
    return w.size() > nameAt ? app().Documents().Item(w[nameAt].text) : app().ActiveDocument();
}

void DocumentSteps::word(const std::vector<Word>& w)
{
    need(w, 2, "word start|stop|close");
    if (w[1].is("start")) {
        connection_.createWord().setVisible(true);
    } else if (w[1].is("stop")) {
        while (office_.isRunning())
            office_.quit(office_.attach());
    } else if (w[1].is("close")) {
        // The user closes the instance that attaching reaches.
        office_.quit(office_.attach());
    } else {
        fail("word takes start, stop or close");
    }
}

void DocumentSteps::doc(const std::vector<Word>& w, std::ostream& out)
{
    need(w, 2, "doc new|open|activate|cursor|select|type|save …");
    const Word& verb = w[1];
    if (verb.is("new")) {
        need(w, 3, "doc new TEMPLATE");
        const std::string& name = w[2].text;
        auto d = app().Documents().Add(name.front() == '/' ? name : programFile_(name));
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
    if (what.is("doc-text") || what.is("doc-contains")) {
        need(w, 3, "expect " + what.text + " [DOCUMENT] TEXT");
        const std::string text = scenarioText(document(w, w.size() > 3 ? 2 : 99).Content().Text());
        if (what.is("doc-text"))
            compare("the document's text", text, w.back().text);
        else if (text.find(w.back().text) == std::string::npos)
            fail("the document's text " + quote(text) + " does not hold " + quote(w.back().text));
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
    } else if (what.is("active-document")) {
        need(w, 3, "expect active-document NAME");
        compare("the active document", app().ActiveDocument().Name(), w[2].text);
    } else if (what.is("documents")) {
        need(w, 3, "expect documents N");
        const long n = connection_.isWordRunning() ? app().Documents().Count() : 0;
        if (n != number(w[2])) fail(std::to_string(n) + " document(s) are open, expected " + w[2].text);
    } else if (what.is("word-instances")) {
        need(w, 3, "expect word-instances N");
        const long n = static_cast<long>(office_.instances().size());
        if (n != number(w[2]))
            fail(std::to_string(n) + " word-processor instance(s) run, expected " + w[2].text);
    } else if (what.is("selection")) {
        need(w, 3, "expect selection TEXT");
        compare("the selection", scenarioText(app().Selection().Text()), w[2].text);
    }
}

} // namespace scenario
