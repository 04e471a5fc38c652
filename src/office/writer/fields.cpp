#include "office/writer/fields.h"

#include "office/automation/error.h"
#include "office/ooxml/xml.h"
#include "office/writer/edit.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace office::writer {
namespace {

std::string upper(std::string_view s)
{
    std::string out(s);
    for (auto& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string keyword(std::string_view code)
{
    std::size_t a = 0;
    while (a < code.size() && std::isspace(static_cast<unsigned char>(code[a])))
        ++a;
    std::size_t b = a;
    while (b < code.size() && !std::isspace(static_cast<unsigned char>(code[b])))
        ++b;
    return upper(code.substr(a, b - a));
}

// A copy of the run properties of the first run among the pieces [from, to) of a field.
pugi::xml_node firstRunProperties(const StoryText& st, std::size_t from, std::size_t to,
                                  pugi::xml_document& holder)
{
    for (std::size_t i = st.pieceAt(from); i < st.pieces.size() && st.pieces[i].pos < to; ++i)
        if (st.pieces[i].run && st.pieces[i].pos >= from)
            if (auto rPr = ooxml::child(st.pieces[i].run, "rPr")) return holder.append_copy(rPr);
    return {};
}

pugi::xml_node fieldCharRun(Story& story, InsertPoint at, const char* type, pugi::xml_node rPr)
{
    pugi::xml_node r = at.before ? at.parent.insert_child_before(story.tag("r").c_str(), at.before)
                                 : at.parent.append_child(story.tag("r").c_str());
    if (rPr) r.append_copy(rPr);
    r.append_child(story.tag("fldChar").c_str())
        .append_attribute(story.tag("fldCharType").c_str())
        .set_value(type);
    return r;
}

} // namespace

int fieldType(std::string_view code)
{
    static const std::map<std::string, int> types = {
        {"REF", 3},
        {"IF", 7},
        {"SEQ", 12},
        {"TOC", 13},
        {"TITLE", 15},
        {"AUTHOR", 17},
        {"NUMPAGES", 26},
        {"FILENAME", 29},
        {"DATE", 31},
        {"TIME", 32},
        {"PAGE", 33},
        {"=", 34},
        {"QUOTE", 35},
        {"PAGEREF", 37},
        {"LINK", 56},
        {"SYMBOL", 57},
        {"EMBED", 58},
        {"MERGEFIELD", 59},
        {"INCLUDEPICTURE", 67},
        {"FORMTEXT", 70},
        {"NOTEREF", 72},
        {"DOCPROPERTY", 85},
        {"HYPERLINK", 88},
    };
    const auto it = types.find(keyword(code));
    return it == types.end() ? kFieldEmpty : it->second;
}

std::vector<std::string> fieldArguments(std::string_view code)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i])))
            ++i;
    };
    skipBlanks();
    while (i < code.size() && !std::isspace(static_cast<unsigned char>(code[i])))
        ++i; // the keyword
    for (skipBlanks(); i < code.size(); skipBlanks()) {
        std::string word;
        if (code[i] == '"') {
            for (++i; i < code.size() && code[i] != '"'; ++i) {
                if (code[i] == '\\' && i + 1 < code.size() && (code[i + 1] == '\\' || code[i + 1] == '"'))
                    ++i;
                word += code[i];
            }
            ++i; // the closing quote
        } else {
            while (i < code.size() && !std::isspace(static_cast<unsigned char>(code[i])))
                word += code[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

bool isSwitch(const std::string& argument)
{
    return argument.size() >= 2 && argument[0] == '\\';
}

void setFieldResult(Story& story, int field, std::string_view text)
{
    const StoryText& st = story.text();
    FieldSpan f = st.fields.at(field);
    if (f.endPos == npos) failEdit("The field cannot be updated: it has no end.");
    pugi::xml_document holder;
    pugi::xml_node rPr;
    if (f.separatePos != npos) rPr = firstRunProperties(st, f.separatePos + 1, f.endPos, holder);
    if (!rPr) rPr = firstRunProperties(st, f.beginPos, f.endPos, holder);

    if (f.simple) {
        const std::size_t oldLength = f.endPos - f.separatePos - 1;
        while (f.begin.first_child())
            f.begin.remove_child(f.begin.first_child());
        if (!text.empty()) addTextRun(story, {f.begin, {}}, text, rPr);
        story.changed(f.separatePos + 1, oldLength, flatLength(text));
        return;
    }
    std::size_t end = f.endPos;
    if (f.separatePos == npos) {
        const InsertPoint at = splitAt(story, end);
        fieldCharRun(story, at, "separate", rPr);
        story.changed(end, 0, 1);
        ++end;
    } else {
        deleteRange(story, f.separatePos + 1, end);
        end = f.separatePos + 1;
    }
    if (!text.empty()) {
        const InsertPoint at = splitAt(story, end);
        addTextRun(story, at, text, rPr);
        story.changed(end, 0, flatLength(text));
    }
}

namespace {

bool isRunContent(pugi::xml_node n)
{
    return n.type() == pugi::node_element && !is(n, "rPr");
}

// The common shape of a complex field's result: the separator ends its run, the end mark begins
// its run, and both runs stand in the same paragraph. Its result is then the nodes between the two
// runs, replaced without reading the story again. Bookmarks among them stay.
bool replaceResultInPlace(Story& story, const FieldSpan& f, std::string_view text)
{
    if (f.simple || !f.separate || !f.end || f.endPos == npos) return false;
    pugi::xml_node sepRun = f.separate.parent(), endRun = f.end.parent();
    if (!is(sepRun, "r") || !is(endRun, "r") || sepRun.parent() != endRun.parent() || sepRun == endRun)
        return false;
    for (pugi::xml_node n = f.separate.next_sibling(); n; n = n.next_sibling())
        if (isRunContent(n)) return false;
    for (pugi::xml_node n = f.end.previous_sibling(); n; n = n.previous_sibling())
        if (isRunContent(n)) return false;
    bool ordered = false;
    for (pugi::xml_node n = sepRun.next_sibling(); n; n = n.next_sibling())
        if (n == endRun) {
            ordered = true;
            break;
        }
    if (!ordered) return false;

    pugi::xml_document holder;
    pugi::xml_node rPr;
    for (pugi::xml_node n = sepRun.next_sibling(); n != endRun && !rPr; n = n.next_sibling())
        if (is(n, "r"))
            if (auto p = ooxml::child(n, "rPr")) rPr = holder.append_copy(p);
    if (!rPr)
        if (auto p = ooxml::child(sepRun, "rPr")) rPr = holder.append_copy(p);
    for (pugi::xml_node n = sepRun.next_sibling(); n != endRun;) {
        pugi::xml_node next = n.next_sibling();
        if (!is(n, "bookmarkStart") && !is(n, "bookmarkEnd")) n.parent().remove_child(n);
        n = next;
    }
    if (!text.empty()) addTextRun(story, {endRun.parent(), endRun}, text, rPr);
    story.changed(f.separatePos + 1, f.endPos - f.separatePos - 1, flatLength(text));
    return true;
}

} // namespace

void setFieldResults(Story& story, std::vector<std::pair<int, std::string>> results)
{
    const StoryText& st = story.text();
    // A field with fields in its code moves when they are updated: it is found again by its begin
    // mark instead (an unknown end sends it that way).
    std::vector<bool> codeHasFields(st.fields.size());
    for (const FieldSpan& inner : st.fields)
        if (inner.parent >= 0) {
            const FieldSpan& outer = st.fields[static_cast<std::size_t>(inner.parent)];
            if (outer.separatePos != npos && inner.beginPos < outer.separatePos)
                codeHasFields[static_cast<std::size_t>(inner.parent)] = true;
        }
    std::vector<std::pair<FieldSpan, std::string>> spans;
    for (auto& [index, text] : results) {
        FieldSpan span = st.fields.at(index);
        if (codeHasFields[static_cast<std::size_t>(index)]) span.endPos = npos;
        spans.emplace_back(std::move(span), std::move(text));
    }
    // From the last to the first: each edit stays inside its own field, so the fields before it
    // keep their nodes and positions.
    std::sort(spans.begin(), spans.end(),
              [](const auto& a, const auto& b) { return a.first.beginPos > b.first.beginPos; });
    for (const auto& [span, text] : spans) {
        if (replaceResultInPlace(story, span, text)) continue;
        try {
            const int now = story.text().fieldOf(span.begin);
            if (now >= 0) setFieldResult(story, now, text);
        } catch (const Error&) {
            // this field keeps the result it shows; the others are written
        }
    }
}

void unlinkField(Story& story, int field)
{
    const StoryText& st = story.text();
    FieldSpan f = st.fields.at(field);
    if (f.simple) {
        pugi::xml_node parent = f.begin.parent();
        while (f.begin.first_child())
            parent.insert_move_before(f.begin.first_child(), f.begin);
        parent.remove_child(f.begin);
        const std::size_t head = f.separatePos + 1 - f.beginPos;
        story.changed(f.beginPos, head, 0);
        story.changed(f.endPos - head, 1, 0);
        return;
    }
    if (f.endPos == npos) failEdit("The field cannot be unlinked: it has no end.");
    if (f.separatePos == npos) {
        deleteRange(story, f.beginPos, f.endPos + 1);
        return;
    }
    const std::size_t head = f.separatePos + 1 - f.beginPos;
    deleteRange(story, f.endPos, f.endPos + 1);
    deleteRange(story, f.beginPos, f.beginPos + head);
}

pugi::xml_node insertField(Story& story, std::size_t pos, std::string_view code, std::string_view result)
{
    pugi::xml_document holder;
    pugi::xml_node rPr;
    if (auto source = runPropertiesAt(story, pos)) rPr = holder.append_copy(source);
    InsertPoint at = splitAt(story, pos);
    pugi::xml_node begin = fieldCharRun(story, at, "begin", rPr);
    pugi::xml_node codeRun = at.before ? at.parent.insert_child_before(story.tag("r").c_str(), at.before)
                                       : at.parent.append_child(story.tag("r").c_str());
    if (rPr) codeRun.append_copy(rPr);
    pugi::xml_node instr = codeRun.append_child(story.tag("instrText").c_str());
    instr.append_attribute("xml:space").set_value("preserve");
    const std::string codeText = ooxml::xmlCharacters(code);
    instr.append_child(pugi::node_pcdata).set_value(codeText.c_str());
    fieldCharRun(story, at, "separate", rPr);
    if (!result.empty()) addTextRun(story, at, result, rPr);
    fieldCharRun(story, at, "end", rPr);
    story.changed(std::min(pos, story.length()), 0, 3 + codeText.size() + flatLength(result));
    return ooxml::child(begin, "fldChar");
}

} // namespace office::writer
