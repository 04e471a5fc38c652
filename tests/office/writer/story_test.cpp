// The flat text a story is read into: which text is field code, and which start each bookmark end
// closes.
#include "office/writer/document.h"
#include "support/docx_fixture.h"

#include <gtest/gtest.h>

using namespace office::writer;
using namespace docx_test;

namespace {

std::string codeText(const StoryText& st)
{
    std::string out;
    for (const Piece& p : st.pieces)
        if (p.kind == PieceKind::Code) out += st.text.substr(p.pos, p.len);
    return out;
}

TEST(StoryText, TextInsideAnyOpenFieldsCodeIsCode)
{
    auto r = [](const char* type) { return "<w:r><w:fldChar w:fldCharType=\"" + std::string(type) + "\"/></w:r>"; };
    // An outer field's code holding a whole field, then a result holding a field of its own.
    const std::string body = para(r("begin") + run("A") + r("begin") + run("B") + r("separate") + run("C") +
                                  r("end") + r("separate") + run("D") + r("begin") + run("E") + r("separate") +
                                  run("F") + r("end") + r("end") + run("G"));
    const auto doc = Document::fromBytes(docxBytes(body));
    const StoryText& st = doc->main().text();
    EXPECT_EQ(codeText(st), "ABCE");
    EXPECT_EQ(st.visibleText(0, st.text.size()), "DFG\r");
    ASSERT_EQ(st.fields.size(), 3u);
    EXPECT_EQ(st.fields[1].parent, 0);
    EXPECT_EQ(st.fields[2].parent, 0);
}

TEST(StoryText, ABookmarkEndClosesTheEarliestOpenStartOfItsId)
{
    const std::string body =
        para("<w:bookmarkEnd w:id=\"1\"/><w:bookmarkStart w:id=\"1\" w:name=\"first\"/>" + run("ab") +
             "<w:bookmarkStart w:id=\"1\" w:name=\"second\"/>" + run("cd") + "<w:bookmarkEnd w:id=\"1\"/>" +
             run("ef") + "<w:bookmarkEnd w:id=\"7\"/><w:bookmarkEnd w:id=\"1\"/>" +
             "<w:bookmarkStart w:id=\"1\" w:name=\"third\"/>" + run("gh") + "<w:bookmarkEnd w:id=\"1\"/>" +
             "<w:bookmarkStart w:id=\"2\" w:name=\"open\"/>" + run("ij"));
    const auto doc = Document::fromBytes(docxBytes(body));
    const StoryText& st = doc->main().text();
    const struct
    {
        const char* name;
        std::size_t start, end;
    } expected[] = {{"first", 0, 4}, {"second", 2, 6}, {"third", 6, 8}, {"open", 8, 8}};
    for (const auto& e : expected) {
        const BookmarkSpan* b = st.bookmark(e.name);
        ASSERT_NE(b, nullptr) << e.name;
        EXPECT_EQ(b->start, e.start) << e.name;
        EXPECT_EQ(b->end, e.end) << e.name;
    }
}

} // namespace
