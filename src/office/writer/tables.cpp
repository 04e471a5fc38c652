/*
 * Finds a story's top-level tables and reads or replaces the text of a cell. The table list is
 * built once and cached in the story. It looks inside content controls and custom XML but never
 * inside a table. A cell's flat extent comes from scanning the story's pieces. Replacing a cell's
 * text takes a rewrite record first, then rebuilds the cell as a single paragraph, and lets the
 * story patch its flat text or reports the change itself.
 */
#include "office/writer/tables.h"

#include "office/ooxml/xml.h"
#include "office/writer/edit.h"

namespace office::writer {
namespace {

void collectTables(pugi::xml_node parent, std::vector<pugi::xml_node>& out)
{
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        // A found table is not searched further, so tables nested inside cells stay out of the
        // list.
        if (is(c, "tbl"))
            out.push_back(c);
        else if (is(c, "sdt"))
            collectTables(ooxml::child(c, "sdtContent"), out);
        else if (is(c, "customXml"))
            collectTables(c, out);
    }
}

pugi::xml_node nth(pugi::xml_node parent, std::string_view name, long n)
{
    // Counting is 1-based, so n = 2 returns the second child of that name; a count below 1 or past
    // the last match gives an empty node.
    if (n < 1) return {};
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (is(c, name) && --n == 0) return c;
    return {};
}

// The flat extent of a cell: from its first paragraph's start to after its last paragraph mark.
std::pair<std::size_t, std::size_t> cellExtent(const StoryText& st, pugi::xml_node cell)
{
    pugi::xml_node first = cell.find_node([](pugi::xml_node n) { return is(n, "p"); });
    pugi::xml_node last;
    for (pugi::xml_node n = cell.last_child(); n; n = n.previous_sibling())
        if (is(n, "p") || is(n, "tbl")) {
            // When the cell's last block is a table, `last` stays empty and the nested-table
            // branch below sets the end instead.
            last = is(n, "p") ? n : pugi::xml_node();
            break;
        }
    std::size_t start = npos, end = npos;
    for (const Piece& p : st.pieces) {
        if (start == npos && p.para == first) start = p.pos;
        if (p.kind == PieceKind::ParagraphEnd && p.node == last) end = p.pos + 1;
        // Every paragraph mark inside the cell overwrites `end`, so the last mark in story order
        // wins.
        if (p.kind == PieceKind::ParagraphEnd && !last && start != npos) {
            // The cell ends in a nested table: its extent ends at the last mark inside the cell.
            for (pugi::xml_node a = p.node; a; a = a.parent())
                if (a == cell) {
                    end = p.pos + 1;
                    break;
                }
        }
    }
    return {start, end};
}

} // namespace

const std::vector<pugi::xml_node>& Story::tables() const
{
    if (!tables_) {
        tables_ = std::make_unique<std::vector<pugi::xml_node>>();
        collectTables(root_, *tables_);
    }
    return *tables_;
}

std::vector<pugi::xml_node> topLevelTables(const Story& story)
{
    return story.tables();
}

pugi::xml_node tableCell(pugi::xml_node table, long row, long column)
{
    return nth(nth(table, "tr", row), "tc", column);
}

long rowCount(pugi::xml_node table)
{
    long n = 0;
    for (pugi::xml_node c = table.first_child(); c; c = c.next_sibling())
        n += is(c, "tr") ? 1 : 0;
    return n;
}

std::string cellText(const Story& story, pugi::xml_node cell)
{
    const StoryText& st = story.text();
    const auto [start, end] = cellExtent(st, cell);
    // A cell without a paragraph, or one the pieces do not reach, reads as empty.
    if (start == npos || end == npos) return {};
    return st.visibleText(start, end);
}

void setCellText(Story& story, pugi::xml_node cell, std::string_view text)
{
    // Reads the flat text first, because beginRewrite gives an unpatchable record for a story
    // whose text is not read yet.
    story.text();
    const BlockRewrite before = story.beginRewrite(cell);
    // The extent is taken before the cell is emptied, because the fallback report below needs the
    // old stretch.
    const auto [start, end] =
        before.patchable ? std::pair(before.start, before.end) : cellExtent(story.text(), cell);
    pugi::xml_document holder;
    pugi::xml_node pPr, rPr;
    if (pugi::xml_node first = cell.find_node([](pugi::xml_node n) { return is(n, "p"); })) {
        if (auto p = ooxml::child(first, "pPr")) pPr = holder.append_copy(p);
        auto run = first.find_node([](pugi::xml_node n) { return is(n, "r") && ooxml::child(n, "rPr"); });
        if (run) rPr = holder.append_copy(ooxml::child(run, "rPr"));
    }
    // Bookmarks in the cell survive: their starts go before the new text, their ends after it.
    pugi::xml_document marks;
    // Bookmarks are copied aside before their paragraphs are removed with the rest of the content.
    for (const pugi::xpath_node& x : cell.select_nodes(".//*"))
        if (is(x.node(), "bookmarkStart") || is(x.node(), "bookmarkEnd")) marks.append_copy(x.node());
    for (pugi::xml_node c = cell.first_child(); c;) {
        pugi::xml_node next = c.next_sibling();
        // Only the cell properties stay; paragraphs and nested tables all go.
        if (!is(c, "tcPr")) cell.remove_child(c);
        c = next;
    }
    pugi::xml_node p = cell.append_child(story.tag("p").c_str());
    if (pPr) p.append_copy(pPr);
    for (pugi::xml_node m = marks.first_child(); m; m = m.next_sibling())
        if (is(m, "bookmarkStart")) p.append_copy(m);
    if (!text.empty()) addTextRun(story, {p, {}}, text, rPr);
    for (pugi::xml_node m = marks.first_child(); m; m = m.next_sibling())
        if (is(m, "bookmarkEnd")) p.append_copy(m);
    if (story.rewritten(before)) return;
    // The new content is the text's flat length plus one paragraph mark; with no known old extent,
    // anchors are only clamped.
    if (start == npos || end == npos)
        story.changedSomewhere();
    else
        story.changed(start, end - start, flatLength(text) + 1);
}

} // namespace office::writer
