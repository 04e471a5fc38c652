#include "office/writer/edit.h"

#include "office/automation/error.h"
#include "office/ooxml/xml.h"

#include <algorithm>
#include <set>

namespace office::writer {

void failEdit(std::string description)
{
    raise(err::InvalidProcedureCall, std::move(description));
}

namespace {

// Text as the object model writes it, split at its breaks: "\r\n", "\n", "\r" and "\v" are line
// breaks, "\f" a page break. A closing "\a" (after its "\r", as a cell's text reads) is the end of
// the table cell, which the cell has already. Other control characters, NUL among them, cannot
// stand in XML: they are dropped and the text after them kept.
struct Line
{
    std::string text;
    char breakAfter = 0; // kLineBreak or kPageBreak; 0 for the last line
};

std::vector<Line> lines(std::string_view text)
{
    if (text.ends_with('\a')) text.remove_suffix(text.ends_with("\r\a") ? 2 : 1);
    std::vector<Line> out(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r' || c == kLineBreak || c == kPageBreak) {
            out.back().breakAfter = c == kPageBreak ? kPageBreak : kLineBreak;
            out.emplace_back();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.back().text += c;
        }
    }
    for (Line& line : out)
        line.text = ooxml::xmlCharacters(line.text);
    return out;
}

pugi::xml_node addBreak(Story& story, pugi::xml_node r, pugi::xml_node after, char kind)
{
    pugi::xml_node br = after ? r.insert_child_after(story.tag("br").c_str(), after)
                              : r.append_child(story.tag("br").c_str());
    if (kind == kPageBreak) br.append_attribute(story.tag("type").c_str()).set_value("page");
    return br;
}

void setPlainText(pugi::xml_node t, std::string_view text)
{
    while (t.first_child())
        t.remove_child(t.first_child());
    if (!text.empty()) t.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
    auto space = t.attribute("xml:space");
    if (!space) space = t.append_attribute("xml:space");
    space.set_value("preserve");
}

bool isContent(pugi::xml_node n)
{
    return n.type() == pugi::node_element && !is(n, "rPr");
}

// Splits run `r` so that its content from child `c` on (from byte `offset` of c's text) lies in a
// run of its own, which is returned; the first part keeps the rest. A split at the run's start
// returns the run itself.
pugi::xml_node splitRun(pugi::xml_node r, pugi::xml_node c, std::size_t offset)
{
    std::size_t index = 0;
    bool firstContent = true;
    for (pugi::xml_node n = r.first_child(); n && n != c; n = n.next_sibling()) {
        ++index;
        if (isContent(n)) firstContent = false;
    }
    if (firstContent && offset == 0) return r;
    const std::string text = offset > 0 ? c.child_value() : "";
    pugi::xml_node second = r.parent().insert_copy_after(r, r);
    // First part: everything after c goes, and c keeps its text before the offset.
    while (c.next_sibling())
        r.remove_child(c.next_sibling());
    if (offset > 0)
        setPlainText(c, std::string_view(text).substr(0, offset));
    else
        r.remove_child(c);
    // Second part: the content before the copy of c goes.
    pugi::xml_node c2 = second.first_child();
    for (std::size_t i = 0; i < index; ++i)
        c2 = c2.next_sibling();
    for (pugi::xml_node n = second.first_child(); n != c2;) {
        pugi::xml_node next = n.next_sibling();
        if (isContent(n)) second.remove_child(n);
        n = next;
    }
    if (offset > 0) setPlainText(c2, std::string_view(text).substr(offset));
    return second;
}

pugi::xml_node ancestorIn(pugi::xml_node n, const std::set<pugi::xml_node>& set)
{
    for (; n; n = n.parent())
        if (set.count(n)) return n;
    return {};
}

} // namespace

std::size_t flatLength(std::string_view text)
{
    std::size_t n = 0;
    for (const auto& line : lines(text))
        n += line.text.size() + (line.breakAfter ? 1 : 0);
    return n;
}

pugi::xml_node runPropertiesAt(const Story& story, std::size_t pos)
{
    const StoryText& st = story.text();
    if (st.pieces.empty()) return {};
    std::size_t i = st.pieceAt(pos);
    const pugi::xml_node para = st.pieces[i].para;
    for (;; --i) {
        const Piece& p = st.pieces[i];
        if (p.para != para) break;
        if (p.run) return ooxml::child(p.run, "rPr");
        if (i == 0) break;
    }
    return ooxml::child(ooxml::child(para, "pPr"), "rPr");
}

InsertPoint splitAt(Story& story, std::size_t pos)
{
    if (story.text().pieces.empty()) {
        pugi::xml_node sectPr = ooxml::child(story.root(), "sectPr");
        if (sectPr)
            story.root().insert_child_before(story.tag("p").c_str(), sectPr);
        else
            story.root().append_child(story.tag("p").c_str());
        story.changedSomewhere();
    }
    const StoryText& st = story.text();
    pos = std::min(pos, st.text.size() - 1);
    const Piece piece = st.pieces[st.pieceAt(pos)];
    InsertPoint at;
    if (piece.kind == PieceKind::ParagraphEnd) {
        at = {piece.node, {}};
    } else if (piece.run) {
        const pugi::xml_node second = splitRun(piece.run, piece.node, pos - piece.pos);
        at = {second.parent(), second};
    } else {
        // A mark or the instruction of a simple field.
        const FieldSpan& f = st.fields[piece.field];
        if (pos == f.endPos)
            at = {f.begin.parent(), f.begin.next_sibling()};
        else if (pos == f.separatePos)
            at = {f.begin, f.begin.first_child()};
        else
            at = {f.begin.parent(), f.begin};
    }
    story.changed(pos, 0, 0);
    return at;
}

pugi::xml_node addTextRun(Story& story, InsertPoint at, std::string_view text, pugi::xml_node rPr)
{
    pugi::xml_node r = at.before ? at.parent.insert_child_before(story.tag("r").c_str(), at.before)
                                 : at.parent.append_child(story.tag("r").c_str());
    if (rPr) r.append_copy(rPr);
    for (const auto& line : lines(text)) {
        if (!line.text.empty()) setPlainText(r.append_child(story.tag("t").c_str()), line.text);
        if (line.breakAfter) addBreak(story, r, {}, line.breakAfter);
    }
    return r;
}

void setRunText(Story& story, pugi::xml_node t, std::string_view text)
{
    const auto parts = lines(text);
    setPlainText(t, parts.front().text);
    pugi::xml_node after = t;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        after = addBreak(story, t.parent(), after, parts[i - 1].breakAfter);
        if (!parts[i].text.empty()) {
            after = t.parent().insert_child_after(story.tag("t").c_str(), after);
            setPlainText(after, parts[i].text);
        }
    }
}

void dropIfEmpty(pugi::xml_node run)
{
    if (!run || !is(run, "r")) return;
    for (pugi::xml_node n = run.first_child(); n; n = n.next_sibling())
        if (isContent(n)) return;
    run.parent().remove_child(run);
}

void insertText(Story& story, std::size_t pos, std::string_view text)
{
    if (text.empty()) return;
    pugi::xml_document holder;
    if (auto rPr = runPropertiesAt(story, pos)) holder.append_copy(rPr);
    const InsertPoint at = splitAt(story, pos);
    addTextRun(story, at, text, holder.first_child());
    story.changed(pos, 0, flatLength(text));
}

void typeText(Story& story, std::size_t start, std::size_t end, std::string_view text)
{
    pugi::xml_document holder;
    if (auto rPr = runPropertiesAt(story, start)) holder.append_copy(rPr);
    deleteRange(story, start, end);
    if (text.empty()) return;
    const InsertPoint at = splitAt(story, start);
    addTextRun(story, at, text, holder.first_child());
    story.changed(start, 0, flatLength(text));
}

void deleteRange(Story& story, std::size_t start, std::size_t end)
{
    const StoryText& st = story.text();
    end = std::min(end, st.text.size());
    if (start >= end) return;
    // Plan first, so that a refused edit changes nothing.
    std::vector<Piece> touched;
    std::set<pugi::xml_node> simpleFields;
    std::vector<pugi::xml_node> joins; // paragraphs whose mark goes
    for (std::size_t i = st.pieceAt(start); i < st.pieces.size() && st.pieces[i].pos < end; ++i) {
        const Piece& p = st.pieces[i];
        if (p.pos + p.len <= start) continue;
        touched.push_back(p);
        if (p.kind == PieceKind::ParagraphEnd) {
            pugi::xml_node next = p.node.next_sibling();
            while (next && next.type() == pugi::node_element && !is(next, "p") && !is(next, "tbl") &&
                   !is(next, "sdt") && !is(next, "sectPr"))
                next = next.next_sibling();
            if (!is(next, "p")) failEdit("The range cannot be deleted: it runs across a table or a cell.");
            joins.push_back(p.node);
        } else if (!p.run && p.field >= 0 && st.fields[p.field].simple && p.kind == PieceKind::Mark) {
            const FieldSpan& f = st.fields[p.field];
            if (f.beginPos >= start && f.endPos != npos && f.endPos < end) simpleFields.insert(f.begin);
        }
    }
    const std::size_t removed = end - start;
    std::set<pugi::xml_node> runs;
    for (Piece& p : touched) {
        if (!p.run || ancestorIn(p.node, simpleFields)) continue;
        runs.insert(p.run);
        if (p.kind == PieceKind::Text || p.kind == PieceKind::Code) {
            const std::string text = p.node.child_value();
            const std::size_t a = std::max(start, p.pos) - p.pos, b = std::min(end, p.pos + p.len) - p.pos;
            const std::string rest = text.substr(0, a) + text.substr(b);
            if (rest.empty())
                p.run.remove_child(p.node);
            else
                setPlainText(p.node, rest);
        } else {
            p.run.remove_child(p.node);
        }
    }
    for (auto f : simpleFields)
        f.parent().remove_child(f);
    for (auto r : runs)
        if (!ancestorIn(r, simpleFields)) dropIfEmpty(r);
    for (auto it = joins.rbegin(); it != joins.rend(); ++it) {
        pugi::xml_node p = *it;
        pugi::xml_node next = p.next_sibling();
        while (!is(next, "p"))
            next = next.next_sibling();
        for (pugi::xml_node c = next.first_child(); c;) {
            pugi::xml_node following = c.next_sibling();
            if (!is(c, "pPr")) p.append_move(c);
            c = following;
        }
        next.parent().remove_child(next);
    }
    story.changed(start, removed, 0);
}

void replaceWholeStory(Story& story, std::string_view text)
{
    const std::size_t oldLength = story.length();
    pugi::xml_node root = story.root();
    pugi::xml_document holder;
    pugi::xml_node firstPara = root.find_node([](pugi::xml_node n) { return is(n, "p"); });
    pugi::xml_node pPr, rPr;
    if (firstPara) {
        if (auto p = ooxml::child(firstPara, "pPr")) pPr = holder.append_copy(p);
        auto run = firstPara.find_node([](pugi::xml_node n) { return is(n, "r") && ooxml::child(n, "rPr"); });
        if (run) rPr = holder.append_copy(ooxml::child(run, "rPr"));
    }
    for (pugi::xml_node c = root.first_child(); c;) {
        pugi::xml_node next = c.next_sibling();
        if (!is(c, "sectPr")) root.remove_child(c);
        c = next;
    }
    pugi::xml_node sectPr = ooxml::child(root, "sectPr");
    pugi::xml_node p = sectPr ? root.insert_child_before(story.tag("p").c_str(), sectPr)
                              : root.append_child(story.tag("p").c_str());
    if (pPr) {
        pugi::xml_node copy = p.append_copy(pPr);
        // The section break of the first paragraph belonged to a section that is gone.
        if (auto inner = ooxml::child(copy, "sectPr"); inner && story.kind() == Story::Kind::Main)
            copy.remove_child(inner);
    }
    if (!text.empty()) addTextRun(story, {p, {}}, text, rPr);
    story.changed(0, oldLength, flatLength(text) + 1);
}

} // namespace office::writer
