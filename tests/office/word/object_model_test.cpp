// The word-processor object model as the report commands drive it, over small documents.
#include "office/excel/handles.h"
#include "office/excel/office.h"
#include "office/ooxml/docx.h"
#include "office/word/document.h"
#include "office/word/handles.h"
#include "office/word/office.h"
#include "support/docx_fixture.h"
#include "word_fixture.h"

using namespace office;
using namespace docx_test;
using namespace wordtest;

namespace {

// A report template: placeholders in the main text, in a table and in the page header; bookmarks;
// two sections, the second without a header of its own.
std::string reportTemplate()
{
    const std::string table = "<w:tbl><w:tr>" + cell(para(run("[A]"))) + cell(para(run("x", "<w:b/>"))) +
                              "</w:tr><w:tr>" + cell(para(run("y"))) + "</w:tr></w:tbl>";
    const std::string body =
        para(bookmark("index_1", "1", run("报告 [A")) + run("]", "<w:i/>")) + table +
        para(run("section one") + "<w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH1\"/>"
                                  "</w:sectPr></w:pPr>") +
        para(bookmark("index_16", "2", run("第二节 [B]"))) + "<w:sectPr/>";
    return docxBytes(body, {para(run("页眉 [A] ") + field("PAGE", "1"))}, true);
}

TEST_F(WordFixture, NewDocumentsFromATemplate)
{
    const std::string path = dir.write("BG.dot", reportTemplate());
    EXPECT_EQ(raised([&] { app.ActiveDocument(); }), word::kNoDocumentOpen);
    EXPECT_FALSE(app.Visible());
    auto first = app.Documents().Add(path);
    auto second = app.Documents().Add(path);
    EXPECT_EQ(first.Name(), "文档1");
    EXPECT_EQ(second.Name(), "文档2");
    EXPECT_EQ(app.ActiveDocument().Name(), "文档2");
    EXPECT_EQ(app.Documents().Item("文档1").Name(), "文档1");
    EXPECT_NE(raised([&] { app.Documents().Add(dir.file("missing.dot")); }), 0);
    EXPECT_EQ(app.Documents().Count(), 2);
    // Another instance numbers its own documents.
    wd::Application other(office.create());
    EXPECT_EQ(other.Documents().Add(path).Name(), "文档1");
    EXPECT_TRUE(office.attach() == office.instances().front());
    // The selection starts collapsed at the start of the main text.
    EXPECT_EQ(app.Selection().Start(), 0);
    EXPECT_EQ(app.Selection().StoryType(), wd::MainTextStory);
}

TEST_F(WordFixture, RefreshOfAReport)
{
    auto doc = app.Documents().Add(dir.write("BG.dot", reportTemplate()));
    auto sel = app.Selection();
    for (const auto& [what, with] :
         std::vector<std::pair<std::string, std::string>>{{"[A]", "甲"}, {"[B]", "乙"}}) {
        auto find = sel.Find();
        find.setText(what);
        find.Replacement().setText(with);
        find.Execute(wd::ReplaceAll);
    }
    EXPECT_EQ(sel.Start(), 0) << "a replace-all does not move the selection";
    sel.GoTo(wd::GoToBookmark, "index_16");
    EXPECT_EQ(sel.Text(), "第二节 乙");
    EXPECT_EQ(raised([&] { sel.GoTo(wd::GoToBookmark, "nowhere"); }), word::kNoSuchBookmark);
    EXPECT_EQ(sel.Text(), "第二节 乙") << "a failed GoTo leaves the selection";

    auto table = doc.Tables()(1);
    table.Cell(1, 2).Range().setText("1,234.50");
    EXPECT_EQ(table.Cell(1, 2).Range().Text(), "1,234.50\r\a");
    EXPECT_EQ(table.Cell(1, 1).Range().Text(), "甲\r\a");
    EXPECT_EQ(raised([&] { table.Cell(2, 2).Range().setText("no such cell"); }), word::kNoSuchMember);

    // The header of section 2 is section 1's: header view edits that one.
    auto view = doc.ActiveWindow().ActivePane().View();
    view.setSeekView(wd::SeekCurrentPageHeader);
    EXPECT_EQ(sel.StoryType(), wd::PrimaryHeaderStory);
    sel.WholeStory();
    sel.TypeText("评估报告页眉");
    view.setSeekView(wd::SeekMainDocument);
    EXPECT_EQ(sel.StoryType(), wd::MainTextStory);
    EXPECT_EQ(sel.Text(), "第二节 乙") << "back where it stood";
    EXPECT_EQ(doc.Sections()(1).Headers(wd::HeaderFooterPrimary).Range().Text(), "评估报告页眉\r");
    EXPECT_EQ(doc.Sections()(2).Headers(wd::HeaderFooterPrimary).Range().Fields().Count(), 0);
    sel.GoTo(wd::GoToBookmark, "index_1");
    EXPECT_EQ(sel.Text(), "报告 甲");

    // Saved as a document, it reads back with everything.
    doc.SaveAs(dir.file("report.docx"));
    EXPECT_EQ(doc.Name(), "report.docx");
    const auto package = ooxml::readDocxFile(dir.file("report.docx"));
    EXPECT_FALSE(package.isTemplate);
    auto again = app.Documents().Open(dir.file("report.docx"));
    EXPECT_EQ(again.Name(), "report.docx");
    EXPECT_EQ(again.Content().Text(), "报告 甲\r甲\r1,234.50\ry\rsection one\r第二节 乙\r");
    EXPECT_EQ(again.Bookmarks().Item("index_16").Range().Text(), "第二节 乙");
    EXPECT_TRUE(std::any_of(package.parts.begin(), package.parts.end(),
                            [](const auto& p) { return p.name == "word/styles.xml"; }));
}

TEST_F(WordFixture, HeaderViewCreatesAHeaderWhereNoneIs)
{
    const std::string path = dir.write("plain.docx", docxBytes(para(run("text")) + "<w:sectPr/>"));
    // Reading a header that is not there changes nothing.
    auto untouched = app.Documents().Add(path);
    EXPECT_EQ(untouched.Sections()(1).Headers(1).Range().Fields().Count(), 0);
    untouched.SaveAs(dir.file("untouched.docx"));
    EXPECT_EQ(ooxml::readDocxFile(dir.file("untouched.docx")).parts.size(),
              ooxml::readDocxFile(path).parts.size());

    auto doc = app.Documents().Add(path);
    auto view = doc.ActiveWindow().View();
    view.setSeekView(wd::SeekCurrentPageHeader);
    app.Selection().WholeStory();
    app.Selection().TypeText("新页眉");
    view.setSeekView(wd::SeekMainDocument);
    EXPECT_EQ(doc.Content().Text(), "text\r") << "the header write never reaches the main text";
    doc.SaveAs(dir.file("with header.docx"));
    doc.Close();
    auto again = app.Documents().Open(dir.file("with header.docx"));
    EXPECT_EQ(again.Sections()(1).Headers(1).Range().Text(), "新页眉\r");
}

TEST_F(WordFixture, TitleFieldsComeBackOnUpdateAndCanBeInserted)
{
    auto doc = app.Documents().Add(
        dir.write("t.docx", docxBytes(para(run("a ") + field("TITLE [PH1]", "旧值") + run(" b")) +
                                      para(field("TITLE \\* MERGEFORMAT", "x") + run("|") +
                                           field(" TITLE  \"a b\" \\* Upper ", "y")) +
                                      para(run("end")))));
    auto sel = app.Selection();
    sel.WholeStory();
    EXPECT_EQ(sel.Fields().Update(), 0);
    sel.MoveUp(wd::Line, 1);
    EXPECT_EQ(sel.StoryType(), wd::MainTextStory);
    EXPECT_EQ(sel.Start(), sel.End());
    // The argument shows, quotes stripped and switches ignored; without one, the Title the
    // earlier field set.
    EXPECT_EQ(doc.Content().Text(), "a [PH1] b\r[PH1]|a b\rend\r");
    doc.SaveAs(dir.file("titled.docx"));
    const auto package = ooxml::readDocxFile(dir.file("titled.docx"));
    for (const auto& part : package.parts) {
        if (part.name == package.corePart) {
            EXPECT_NE(part.data.find(">a b</dc:title>"), std::string::npos) << part.data;
        }
    }
}

TEST_F(WordFixture, FieldsAddAtTheCursor)
{
    auto doc = app.Documents().Add(dir.write("t.docx", docxBytes(para(run("ab", "<w:b/>")))));
    auto sel = app.Selection();
    sel.Range().Select();
    auto field = sel.Fields().Add(sel.Range(), "TITLE [PH9]");
    EXPECT_EQ(field.Code().Text(), "TITLE [PH9]");
    EXPECT_EQ(field.Result().Text(), "[PH9]");
    EXPECT_EQ(field.Type(), wd::FieldTitle);
    EXPECT_EQ(doc.Content().Text(), "[PH9]ab\r");
    // The refresh finds the placeholder in the result, and an update brings it back.
    sel.Find().setText("[PH9]");
    sel.Find().Replacement().setText("100.00");
    EXPECT_TRUE(sel.Find().Execute(wd::ReplaceAll, true));
    EXPECT_EQ(doc.Content().Text(), "100.00ab\r");
    EXPECT_EQ(doc.Fields()(1).Code().Text(), "TITLE [PH9]");
    EXPECT_EQ(doc.Fields().Update(), 0);
    EXPECT_EQ(doc.Content().Text(), "[PH9]ab\r");
}

TEST_F(WordFixture, PositionsInsideACharacterStandForItsStart)
{
    // Positions count bytes; one that falls inside a character must not let an insertion split it.
    auto doc = app.Documents().Add(dir.write("t.docx", docxBytes(para(run("报告")))));
    auto sel = app.Selection();
    sel.SetRange(1, 5); // from inside 报 to inside 告
    EXPECT_EQ(sel.Text(), "报");
    sel.SetRange(4, 4); // inside 告
    EXPECT_EQ(sel.Start(), 3);
    sel.TypeText("X");
    sel.SetRange(1, 2); // inside 报
    sel.TypeText("Y");
    EXPECT_EQ(doc.Content().Text(), "Y报X告\r");
}

TEST_F(WordFixture, LinkFieldsUpdateFromTheWorkbookAndUnlinkWithoutSkipping)
{
    xl::Application xl(excelOffice.create());
    auto book = xl.Workbooks().Add();
    book.Worksheets(1).Range("B2").setValue(1234.5);
    book.Worksheets(1).Range("B2").setNumberFormat("#,##0.00");
    book.Worksheets(1).Range("C3").setValue(std::string("文本"));
    const std::string xlsx = dir.file("source.xlsx");
    book.SaveAs(xlsx);
    const std::string sheet = book.Worksheets(1).Name();

    auto link = [&](const std::string& file, const std::string& item) {
        return field("LINK Excel.Sheet.8 \"" + file + "\" \"" + item + "\" \\a \\t", "stale");
    };
    auto doc = app.Documents().Add(dir.write(
        "links.docx", docxBytes(para(link(xlsx, sheet + "!R2C2") + link(xlsx, sheet + "!C3") +
                                     field("TITLE [T]", "[T]") + link(dir.file("gone.xlsx"), "S!R1C1")))));
    auto fields = doc.Fields();
    ASSERT_EQ(fields.Count(), 4);
    std::vector<bool> updated;
    for (long i = 1; i <= fields.Count(); ++i) {
        auto f = fields(i);
        if (f.Type() != wd::FieldLink) continue;
        updated.push_back(f.Update());
        if (updated.back()) f.Unlink();
    }
    EXPECT_EQ(updated, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(doc.Fields().Count(), 2) << "the TITLE field and the failed link stay fields";
    EXPECT_EQ(doc.Content().Text(), "1,234.50文本[T]stale\r");
    // The open workbook is read live.
    book.Worksheets(1).Range("B2").setValue(7);
    auto fresh = app.Documents().Add(dir.write("l2.docx", docxBytes(para(link(xlsx, sheet + "!R2C2")))));
    EXPECT_EQ(fresh.Fields().Update(), 0);
    EXPECT_EQ(fresh.Content().Text(), "7.00\r");
    EXPECT_EQ(doc.Fields().Update(), 2) << "the index of the first field that failed";
}

TEST_F(WordFixture, OpenedTemplatesSaveBackAsTemplates)
{
    const std::string path = dir.write("BG.dot", reportTemplate());
    auto doc = app.Documents().Open(path);
    EXPECT_EQ(doc.Name(), "BG.dot");
    EXPECT_TRUE(app.Documents().Open(path).is(doc)) << "opening it again activates it";
    app.Selection().TypeText("新");
    doc.Save();
    EXPECT_TRUE(ooxml::readDocxFile(path).isTemplate);
    EXPECT_EQ(raised([&] { app.Documents().Open(dir.file("nothing.dot")); }), word::kFileNotFound);
    EXPECT_EQ(app.ActiveDocument().Name(), "BG.dot");
}

} // namespace
