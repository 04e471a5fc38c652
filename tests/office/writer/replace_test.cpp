#include "office/automation/error.h"
#include "office/writer/document.h"
#include "office/writer/edit.h"
#include "office/writer/fields.h"
#include "office/writer/replace.h"
#include "support/docx_fixture.h"

#include <gtest/gtest.h>

using namespace office::writer;
using namespace docx_test;

namespace {

std::string visible(const Story& s)
{
    return s.text().visibleText(0, s.length());
}

TEST(ReplaceAll, Cases)
{
    struct Case
    {
        const char* name;
        std::string body, what, with;
        std::string expected; // the visible main text afterwards, paragraphs ending in \r
        std::size_t count;
    };
    const std::vector<Case> cases = {
        {"split over runs of different formatting", para(run("aa[P", "<w:b/>") + run("H1]bb")), "[PH1]", "v",
         "aavbb\r", 1},
        {"every occurrence, scanning on after each", para(run("[X] and [X]") + run("[X]")), "[X]", "y",
         "y and yy\r", 3},
        {"a value holding its own placeholder does not loop", para(run("[X]")), "[X]", "a[X]b", "a[X]b\r", 1},
        {"an empty value removes the placeholder", para(run("a[X]b")), "[X]", "", "ab\r", 1},
        {"an empty search text does nothing", para(run("abc")), "", "z", "abc\r", 0},
        {"not across paragraphs", para(run("ab")) + para(run("cd")), "bc", "X", "ab\rcd\r", 0},
        {"inside table cells",
         "<w:tbl><w:tr>" + cell(para(run("[X]"))) + cell(para(run("[X]"))) + "</w:tr></w:tbl>" + para(""),
         "[X]", "1", "1\r1\r\r", 2},
        {"not across cells",
         "<w:tbl><w:tr>" + cell(para(run("a["))) + cell(para(run("X]"))) + "</w:tr></w:tbl>" + para(""),
         "[X]", "1", "a[\rX]\r\r", 0},
        {"inside a field result, never its code", para(run("(") + field("TITLE [X]", "[X]") + run(")")),
         "[X]", "v", "(v)\r", 1},
        {"not across a field mark", para(run("[") + field("PAGE", "X]")), "[X]", "v", "[X]\r", 0},
        {"a line feed in the value becomes a line break", para(run("[X]")), "[X]", "a\nb", "a\vb\r", 1},
        {"case matters", para(run("[x]")), "[X]", "v", "[x]\r", 0},
        {"no special codes in the search or the value", para(run("a^pb")), "^p", "^&", "a^&b\r", 1},
    };
    for (const auto& c : cases) {
        auto doc = Document::fromBytes(docxBytes(c.body));
        EXPECT_EQ(replace(doc->main(), c.what, c.with), c.count) << c.name;
        EXPECT_EQ(visible(doc->main()), c.expected) << c.name;
        // What was written reads back the same.
        auto again = Document::fromBytes(doc->toBytes(false));
        EXPECT_EQ(visible(again->main()), c.expected) << c.name << " (saved)";
    }
}

TEST(ReplaceAll, KeepsTheFormattingOfTheMatchStartAndTheFieldCode)
{
    auto doc = Document::fromBytes(
        docxBytes(para(run("x[P", "<w:b/>") + run("H]y", "<w:i/>")) + para(field("TITLE [PH]", "[PH]"))));
    EXPECT_EQ(replace(doc->main(), "[PH]", "value"), 2u);
    const auto xml = doc->toBytes(false);
    auto again = Document::fromBytes(xml);
    const StoryText& st = again->main().text();
    ASSERT_EQ(st.fields.size(), 1u);
    EXPECT_EQ(st.fields[0].code, "TITLE [PH]");
    EXPECT_EQ(st.fieldResult(0), "value");
    // "xvalue" stays bold, "y" italic.
    int checked = 0;
    for (const Piece& p : st.pieces) {
        const std::string text = p.node.child_value();
        if (p.kind == PieceKind::Text && text == "xvalue") {
            EXPECT_TRUE(p.run.child("w:rPr").child("w:b")) << "the match's first character was bold";
            ++checked;
        }
        if (p.kind == PieceKind::Text && text == "y") {
            EXPECT_TRUE(p.run.child("w:rPr").child("w:i"));
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2);
}

TEST(ReplaceAll, BookmarksAndAnchorsFollowTheEdits)
{
    auto doc = Document::fromBytes(docxBytes(
        para(run("aa") + bookmark("index_1", "1", run("[X]")) + run("bb") + bookmark("end", "2", run("!")))));
    Story& main = doc->main();
    auto caret = main.anchor(main.text().bookmark("end")->start, main.text().bookmark("end")->start);
    EXPECT_EQ(replace(main, "[X]", "long value"), 1u);
    const auto* b = main.text().bookmark("index_1");
    ASSERT_TRUE(b);
    EXPECT_EQ(main.text().visibleText(b->start, b->end), "long value");
    EXPECT_EQ(main.text().visibleText(caret->start, caret->start + 1), "!");
}

TEST(Fields, UpdateUnlinkAndInsertKeepTheRestOfTheParagraph)
{
    auto doc = Document::fromBytes(
        docxBytes(para(run("a") + field("TITLE X", "old") + run("b")) +
                  para(run("c") + "<w:fldSimple w:instr=\"PAGE\">" + run("1") + "</w:fldSimple>")));
    Story& main = doc->main();
    setFieldResult(main, 0, "new\nline");
    EXPECT_EQ(visible(main), "anew\vlineb\rc1\r");
    unlinkField(main, 1);
    EXPECT_EQ(main.text().fields.size(), 1u);
    EXPECT_EQ(visible(main), "anew\vlineb\rc1\r");
    insertField(main, 1, "TITLE Y", "Y");
    auto again = Document::fromBytes(doc->toBytes(false));
    const StoryText& st = again->main().text();
    ASSERT_EQ(st.fields.size(), 2u);
    EXPECT_EQ(st.fields[0].code, "TITLE Y");
    EXPECT_EQ(st.fieldResult(0), "Y");
    EXPECT_EQ(st.fields[1].code, "TITLE X");
    unlinkField(again->main(), 1);
    EXPECT_EQ(visible(again->main()), "aYnew\vlineb\rc1\r");
    EXPECT_EQ(again->main().text().fields.size(), 1u);
}

TEST(Fields, CodesAreReadFromTheirWords)
{
    EXPECT_EQ(fieldType(" TITLE [PH] "), kFieldTitle);
    EXPECT_EQ(fieldType("link Excel.Sheet.8 \"a.xlsx\" \"S!R1C1\" \\a"), kFieldLink);
    EXPECT_EQ(fieldType(""), kFieldEmpty);
    const auto words = fieldArguments("LINK Excel.Sheet.8 \"C:\\\\dir\\\\a b.xls\" \"Sheet1!R2C3\" \\a \\t");
    ASSERT_EQ(words.size(), 5u);
    EXPECT_EQ(words[1], "C:\\dir\\a b.xls");
    EXPECT_EQ(words[2], "Sheet1!R2C3");
    EXPECT_TRUE(isSwitch(words[3]));
}

TEST(Package, DamagedFilesAreRefusedWithAClearError)
{
    for (const std::string& bytes : {std::string("not a zip"), docxBytes("<w:p>"),
                                     office::ooxml::writeZip({{"[Content_Types].xml", "<Types/>"}})}) {
        try {
            Document::fromBytes(bytes);
            ADD_FAILURE() << "accepted";
        } catch (const office::Error& e) {
            EXPECT_FALSE(e.description().empty());
        }
    }
}

TEST(Package, AHeaderThatIsTheDocumentItselfIsIgnored)
{
    // The relationships name the main part as a header: editing one story must not pull the
    // other's XML from under it.
    std::string bytes = docxBytes(para(run("text")) + "<w:sectPr><w:headerReference w:type=\"default\" "
                                                      "r:id=\"rIdH1\"/></w:sectPr>",
                                  {para(run("h"))});
    auto entries = office::ooxml::readZip(bytes);
    for (auto& e : entries)
        if (e.name == "word/_rels/document.xml.rels") {
            const std::string header = "Target=\"header1.xml\"";
            const auto at = e.data.find(header);
            ASSERT_NE(at, std::string::npos);
            e.data.replace(at, header.size(), "Target=\"document.xml\"");
        }
    std::vector<office::ooxml::ZipEntryRef> refs;
    for (const auto& e : entries)
        refs.push_back({e.name, e.data});
    auto doc = Document::fromBytes(office::ooxml::writeZip(refs));
    Story& header = doc->ensurePrimaryHeader(0);
    EXPECT_NE(&header, &doc->main());
    replaceWholeStory(header, "new");
    EXPECT_EQ(visible(doc->main()), "text\r");
    EXPECT_EQ(visible(header), "new\r");
}

TEST(Fields, UpdatingManyAtOnceIsUpdatingEachInTurn)
{
    const std::string sameRun =
        "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>TITLE s</w:instrText>"
        "<w:fldChar w:fldCharType=\"separate\"/><w:t>old</w:t>"
        "<w:fldChar w:fldCharType=\"end\"/></w:r>";
    const std::string noResult =
        "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>TITLE n</w:instrText>"
        "</w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    const std::string fieldInCode =
        "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>TITLE </w:instrText></w:r>" +
        field("TITLE inner", "i") + "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" + run("outer") +
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    const std::string body =
        para(run("a") + field("TITLE x", "r1") + run("b")) +
        para("<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>TITLE y</w:instrText></w:r>"
             "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" +
             run("p", "<w:b/>") + bookmark("in", "7", run("q")) + field("PAGE", "3") +
             "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>") +
        para(sameRun + noResult + fieldInCode) +
        para("<w:fldSimple w:instr=\"TITLE z\">" + run("old") + "</w:fldSimple>" + run("end"));
    auto together = Document::fromBytes(docxBytes(body));
    auto oneByOne = Document::fromBytes(docxBytes(body));
    auto tail = [](Story& s) { return s.anchor(s.length() - 2, s.length() - 1); };
    auto tailTogether = tail(together->main()), tailOneByOne = tail(oneByOne->main());

    std::vector<std::pair<int, std::string>> results;
    const auto& fields = together->main().text().fields;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].code != "PAGE")
            results.emplace_back(static_cast<int>(i), "v" + std::to_string(i) + "\nw");
    // One by one from the last: the fields before each keep their places in document order.
    for (std::size_t k = results.size(); k-- > 0;)
        setFieldResult(oneByOne->main(), results[k].first, results[k].second);
    setFieldResults(together->main(), results);

    EXPECT_EQ(visible(together->main()), visible(oneByOne->main()));
    EXPECT_EQ(visible(together->main()).substr(0, 7), "av0\vwb\r");
    EXPECT_EQ(together->main().text().visibleText(tailTogether->start, tailTogether->end), "d");
    EXPECT_EQ(oneByOne->main().text().visibleText(tailOneByOne->start, tailOneByOne->end), "d");
    EXPECT_TRUE(together->main().text().bookmark("in")) << "a bookmark in a result stays";
    auto again = Document::fromBytes(together->toBytes(false));
    EXPECT_EQ(visible(again->main()), visible(together->main()));
}

} // namespace
