// The flat text a story keeps up to date across edits equals the one read afresh from its XML.
#include "office/automation/error.h"
#include "office/writer/document.h"
#include "office/writer/edit.h"
#include "office/writer/fields.h"
#include "office/writer/replace.h"
#include "office/writer/tables.h"
#include "support/docx_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace office::writer;
using namespace docx_test;

namespace {

std::string describe(const StoryText& st)
{
    std::string out = "text[" + st.text + "]\n";
    for (const Piece& p : st.pieces)
        out += "piece " + std::to_string(static_cast<int>(p.kind)) + " " + std::to_string(p.pos) + "+" +
               std::to_string(p.len) + " node " + std::to_string(p.node.offset_debug()) + " run " +
               std::to_string(p.run.offset_debug()) + " para " + std::to_string(p.para.offset_debug()) +
               " field " + std::to_string(p.field) + "\n";
    for (const FieldSpan& f : st.fields)
        out += "field " + std::to_string(f.beginPos) + " " + std::to_string(f.separatePos) + " " +
               std::to_string(f.endPos) + " [" + f.code + "] parent " + std::to_string(f.parent) +
               (f.simple ? " simple" : "") + " nodes " + std::to_string(f.begin.offset_debug()) + " " +
               std::to_string(f.separate.offset_debug()) + " " + std::to_string(f.end.offset_debug()) + "\n";
    for (const BookmarkSpan& b : st.bookmarks)
        out += "bookmark " + b.name + " " + std::to_string(b.start) + " " + std::to_string(b.end) + "\n";
    return out;
}

// Pieces compare by node identity; offset_debug tells nodes apart only after a parse, so the
// node handles are compared directly as well.
bool sameNodes(const StoryText& a, const StoryText& b)
{
    if (a.pieces.size() != b.pieces.size() || a.fields.size() != b.fields.size()) return false;
    for (std::size_t i = 0; i < a.pieces.size(); ++i)
        if (a.pieces[i].node != b.pieces[i].node || a.pieces[i].run != b.pieces[i].run ||
            a.pieces[i].para != b.pieces[i].para)
            return false;
    for (std::size_t i = 0; i < a.fields.size(); ++i)
        if (a.fields[i].begin != b.fields[i].begin || a.fields[i].separate != b.fields[i].separate ||
            a.fields[i].end != b.fields[i].end)
            return false;
    return true;
}

// A body with what makes patching hard: bookmarks at cell edges and across cells, fields in
// cells, a field and a bookmark reaching over paragraphs, simple fields, empty cells.
std::string body(bool unclosedBookmark)
{
    const std::string cells =
        "<w:tbl><w:tr>" + cell(para(bookmark("c1", "1", run("ab")))) + cell(para(run("a") + field("PAGE", "1"))) +
        cell(para("")) + "</w:tr><w:tr>" + cell(para("<w:bookmarkStart w:id=\"2\" w:name=\"across\"/>" + run("x"))) +
        cell(para(run("y") + "<w:bookmarkEnd w:id=\"2\"/>")) +
        cell("<w:p><w:fldSimple w:instr=\"DATE\"><w:r><w:t>d</w:t></w:r></w:fldSimple></w:p>" + para(run("ab"))) +
        "</w:tr><w:tr>" + cell(bookmark("empty", "3", "") + para(run("z"))) + cell(para(bookmark("c6", "4", ""))) +
        cell(para(run("q"))) + "</w:tr></w:tbl>";
    // Fields inside a field's code and inside its result.
    const std::string nested =
        para(run("ab") + "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>IF </w:instrText></w:r>" +
             field("PAGE", "1") + "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" + run("ab") +
             field("DATE", "ab") + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>");
    std::string b = bookmark("top", "5", para(run("ab cd")) + cells) + para(run("x") + field("TITLE", "ab")) +
                    "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>TOC</w:instrText>"
                    "</w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" +
                    run("t1") + "</w:p><w:p>" + run("t2") + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>" +
                    bookmark("c1", "7", cells) + para(run("ab") + "<w:bookmarkStart w:id=\"6\" w:name=\"long\"/>") + cells +
                    para("<w:bookmarkEnd w:id=\"6\"/>" + run("end")) + nested;
    if (unclosedBookmark) b += para("<w:bookmarkStart w:id=\"9\" w:name=\"open\"/>" + run("o"));
    return b;
}

TEST(KeptText, RandomEditsMatchAFreshRead)
{
    // how many edits of each kind went through: a kind that was always refused checked nothing
    std::map<std::string, int> done;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        auto doc = Document::fromBytes(docxBytes(body(seed % 8 == 0)));
        Story& story = doc->main();
        std::mt19937 rng(seed);
        auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
        const std::vector<std::string> texts = {"", "v", "ab", "long text", "a\nb", "x\r\ny"};
        std::string last;
        for (int step = 0; step < 60; ++step) {
            const std::size_t len = story.length();
            const std::size_t pos = pick(len);
            const std::string& t = texts[pick(texts.size())];
            const auto tables = topLevelTables(story);
            const std::string before = describe(story.text());
            std::string what, kind;
            try {
                switch (pick(8)) {
                case 0:
                    what = "insert at " + std::to_string(pos), kind = "insert";
                    insertText(story, pos, t.empty() ? "i" : t);
                    break;
                case 1:
                    what = "delete at " + std::to_string(pos), kind = "delete";
                    deleteRange(story, pos, pos + 1 + pick(4));
                    break;
                case 2:
                    what = "type at " + std::to_string(pos), kind = "type";
                    typeText(story, pos, pos + pick(3), t);
                    break;
                case 3:
                    what = kind = "replace all";
                    replace(story, "ab", t);
                    break;
                case 4:
                case 5: {
                    if (tables.empty()) break;
                    const pugi::xml_node table = tables[pick(tables.size())];
                    const long row = static_cast<long>(pick(static_cast<std::size_t>(rowCount(table)))) + 1;
                    const pugi::xml_node c = tableCell(table, row, static_cast<long>(pick(3)) + 1);
                    what = "cell " + std::to_string(row);
                    if (c) {
                        setCellText(story, c, t);
                        kind = "cell";
                    }
                    break;
                }
                case 6: {
                    const auto& fields = story.text().fields;
                    if (fields.empty()) break;
                    what = kind = "field results";
                    std::vector<std::pair<int, std::string>> results;
                    for (std::size_t i = 0; i < fields.size(); ++i)
                        if (pick(2)) results.emplace_back(static_cast<int>(i), t);
                    setFieldResults(story, results);
                    break;
                }
                case 7:
                    what = "field at " + std::to_string(pos), kind = "field";
                    insertField(story, pos, "PAGE", t);
                    break;
                }
                if (!kind.empty()) ++done[kind];
            } catch (const office::Error&) {
                ASSERT_EQ(describe(story.text()), before)
                    << "seed " << seed << " step " << step << ": a refused " << what << " changed the text";
            }
            const std::string kept = describe(story.text());
            const Story fresh(story.kind(), story.root(), story.partName());
            ASSERT_EQ(kept, describe(fresh.text())) << "seed " << seed << " step " << step << ": " << what
                                                    << "\nbefore: " << last;
            ASSERT_TRUE(sameNodes(story.text(), fresh.text())) << "seed " << seed << " step " << step << ": " << what;
            last = what;
        }
    }
    for (const char* kind : {"insert", "delete", "type", "replace all", "cell", "field results", "field"})
        EXPECT_GE(done[kind], 20) << kind << " went through only " << done[kind] << " times";
}

} // namespace
