// The report commands on projects made from the real templates, in an in-process office whose
// program folder holds the built report templates, and the placeholder operations on a small
// document with a sheet of literal cells.
#include "reports/placeholders.h"
#include "reports/refresh.h"
#include "reports/report_world.h"
#include "support/libreoffice.h"
#include "templates/report_templates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

using namespace reporttest;

TEST(RefreshGate, StandardKindsPassAndTheOthersAreRefusedBeforeAnyInstanceStarts)
{
    // One gate case: the template the project is made from, an optional change that breaks the
    // workbook afterwards, and whether the refresh should get past the gate.
    struct Case
    {
        const char* what;
        std::string templateName;
        std::function<void(World&)> change;
        bool passes;
    };
    // The four standard kinds pass; the letters and summary templates, a blank marker in cs!D1
    // (row 1, column 4), a renamed cs or bg sheet and no workbook at all are refused.
    const Case cases[] = {
        {"standard", "评估项目表.xlt", nullptr, true},
        {"income", "收益法.xlt", nullptr, true},
        {"market", "市场法.xlt", nullptr, true},
        {"declaration", "苇舟申报表.xlt", nullptr, true},
        {"letters", "往来询证函.xlt", nullptr, false},
        {"summary project", "汇总项目表.xlt", nullptr, false},
        {"no marker", "评估项目表.xlt", [](World& w) { w.poke("cs", 1, 4, Variant("")); }, false},
        {"no cs", "评估项目表.xlt",
         [](World& w) {
             // The workbook's protection is lifted first so the sheet rename can take place.
             workbook::unprotectWorkbook(w.app.ActiveWorkbook());
             w.sheet("cs").setName("cs2");
         },
         false},
        {"no bg", "评估项目表.xlt",
         [](World& w) {
             workbook::unprotectWorkbook(w.app.ActiveWorkbook());
             w.sheet("bg").setName("bg2");
         },
         false},
        {"no workbook", "", nullptr, false},
    };
    using Command = void (*)(shell::Context&);
    // All three refresh commands share the same gate, so each one runs against every case on a
    // fresh World.
    for (Command command : {Command(reports::RefreshNewReport), Command(reports::RefreshNewDescription),
                            Command(reports::RefreshBuildingReport)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            World w(c.templateName);
            if (c.change) c.change(w);
            // One OK is queued for the single box either outcome shows.
            w.ui.answerMsgBox(forms::vbOK);
            command(w.cx);
            if (c.passes) {
                EXPECT_EQ(w.word.instances().size(), 1u);
                EXPECT_NE(w.lastMessage().find("刷新完毕"), std::string::npos) << w.lastMessage();
            } else {
                // A refusal starts no word processor at all, so the gate runs before any instance
                // is created.
                EXPECT_TRUE(w.word.instances().empty());
                EXPECT_EQ(w.lastMessage(), reports::kRefusal);
                EXPECT_EQ(w.ui.shown().back().title, "提示");
                EXPECT_EQ(w.ui.shown().back().style, forms::vbInformation);
            }
        }
    }
}

TEST(RefreshNewReport, FillsANewDocumentInAnInstanceOfItsOwn)
{
    World w;
    w.poke("参数", 5, 8, Variant("甲公司"));
    w.app.Calculate();
    // A second instance with its own typed document shows that the refresh starts an instance of
    // its own and leaves this one untouched.
    auto other = wd::Application(w.connection.createWord());
    other.Documents().Add();
    other.Selection().TypeText("别动");

    w.ui.answerMsgBox(forms::vbOK);
    reports::RefreshNewReport(w.cx);

    ASSERT_EQ(w.word.instances().size(), 2u);
    EXPECT_EQ(other.ActiveDocument().Content().Text(), "别动\r");
    // Index 1 is the instance the refresh started, after the one made above.
    auto word = w.instance(1);
    EXPECT_TRUE(word.Visible());
    ASSERT_EQ(word.Documents().Count(), 1);
    auto doc = word.ActiveDocument();
    EXPECT_EQ(doc.Name(), "文档1");
    EXPECT_FALSE(doc.Saved());
    const std::string text = doc.Content().Text();
    EXPECT_EQ(text.find("【"), std::string::npos);
    EXPECT_NE(text.find("甲公司资产评估报告"), std::string::npos);

    auto bg = w.sheet("bg");
    // Table rows 3 to 26 and columns 3 to 6 are filled row by row from bg row 2, starting at
    // column 24: row 3 column 3 takes column 24, row 3 column 6 takes 27, row 4 column 3 takes 28,
    // and row 26 column 6 takes 119, 96 cells in all, each formatted as ##,##0.00.
    long column = 24;
    for (long r = 3; r <= 26; ++r)
        for (long c = 3; c <= 6; ++c, ++column)
            EXPECT_EQ(cellText(doc, r, c), office::vb::Format(bg.Cells(2L, column).Value(), "##,##0.00"))
                << r << "," << c;
    // Heading cells and the row number keep the template's own text.
    EXPECT_EQ(cellText(doc, 1, 3), "账面价值");
    EXPECT_EQ(cellText(doc, 2, 6), "D=C/A×100%");
    EXPECT_EQ(cellText(doc, 3, 2), "1");

    // bg!C9 holds the header text built from the poked company name once the workbook is
    // recalculated; it goes to section 2's header, and section 1's stays empty.
    const std::string c9 = office::vb::CStr(bg.Range("C9").Value());
    EXPECT_EQ(c9, "甲公司资产评估报告");
    EXPECT_EQ(headerText(doc, 2), c9);
    EXPECT_EQ(headerText(doc, 1), "");
    // The refresh leaves the selection at the start of the index_1 bookmark.
    EXPECT_EQ(word.Selection().Start(), doc.Bookmarks().Item("index_1").Range().Start());

    EXPECT_EQ(w.lastMessage(), "评估报告刷新完毕！请及时进行保存。");
    EXPECT_EQ(w.ui.shown().back().title, "提示");
    // After a new report the context holds neither application.
    EXPECT_FALSE(w.cx.hasWordApp());
    EXPECT_FALSE(w.cx.hasExcelApp());
}

TEST(RefreshNewDescription, WritesTheHeaderAtIndex4AndNoTable)
{
    World w;
    w.ui.answerMsgBox(forms::vbOK);
    reports::RefreshNewDescription(w.cx);
    ASSERT_EQ(w.word.instances().size(), 1u);
    auto doc = w.instance(0).ActiveDocument();
    EXPECT_EQ(doc.Content().Text().find("【"), std::string::npos);
    EXPECT_EQ(headerText(doc, 2), office::vb::CStr(w.sheet("bg").Range("C9").Value()));
    EXPECT_EQ(headerText(doc, 1), "");
    EXPECT_EQ(w.lastMessage(), "评估说明刷新完毕！请及时进行保存。");
}

// Each run starts one more instance and, unlike the report, leaves the context holding that newest
// instance and the spreadsheet application.
TEST(RefreshBuildingReport, EachRunHasAnInstanceOfItsOwnAndKeepsTheReferences)
{
    World w;
    for (int run = 1; run <= 2; ++run) {
        w.ui.answerMsgBox(forms::vbOK);
        reports::RefreshBuildingReport(w.cx);
        ASSERT_EQ(w.word.instances().size(), static_cast<std::size_t>(run));
        auto doc = w.instance(run - 1).ActiveDocument();
        EXPECT_EQ(doc.Content().Text().find("【"), std::string::npos);
        EXPECT_EQ(w.lastMessage(), "房屋建筑物评估刷新完毕！请及时进行保存。");
        EXPECT_TRUE(w.cx.hasWordApp());
        EXPECT_TRUE(w.cx.wordApp().is(w.instance(run - 1)));
        EXPECT_TRUE(w.cx.hasExcelApp());
    }
}

TEST(RefreshNewReport, WithoutTheTemplateSaysNoDocumentWasMade)
{
    // The empty folder ReportFolders creates beside the full one, so every template lookup fails.
    const std::string folder = reportFolder() + "-empty";
    using Command = void (*)(shell::Context&);
    const std::pair<Command, const char*> cases[] = {
        {reports::RefreshNewReport, "对不起！无法用模板“BG.dot”新建文档，评估报告无法刷新！"},
        {reports::RefreshNewDescription, "对不起！无法用模板“SM.dot”新建文档，评估说明无法刷新！"},
        {reports::RefreshBuildingReport, "对不起！无法用模板“FWBG.dot”新建文档，房屋建筑物评估无法刷新！"},
    };
    for (const auto& [command, message] : cases) {
        SCOPED_TRACE(message);
        World w;
        shell::Context cx{w.connection, w.ui, w.ui, folder, w.clock};
        w.ui.answerMsgBox(forms::vbOK);
        // Without its template each command still starts and shows an instance, makes no document
        // and shows an exclamation box naming the template it needed.
        command(cx);
        ASSERT_EQ(w.word.instances().size(), 1u);
        EXPECT_TRUE(w.instance(0).Visible());
        EXPECT_EQ(w.instance(0).Documents().Count(), 0);
        EXPECT_EQ(w.lastMessage(), message);
        EXPECT_EQ(w.ui.shown().back().style, forms::vbExclamation);
        EXPECT_EQ(w.ui.shown().back().title, "提示");
    }
}

// ---- the operations on a small fixture ----

struct Small
{
    // A word processor whose Binding reads from a map of cells rather than a workbook, so the
    // placeholder operations can be driven cell by cell.
    office::word::Office word;
    wd::Application app{word.create()};
    // Keyed by (row, column); a cell not in the map reads as an empty Variant.
    std::map<std::pair<long, long>, Variant> cells;
    // Reading any cell in these rows throws error 1004.
    std::set<long> unreadableRows;
    // When set, asking for the window throws error 5, so the header cannot be reached.
    bool seekFails = false;

    Variant cell(long r, long c) const
    {
        if (unreadableRows.contains(r)) throw office::Error(1004, "The row cannot be read.");
        const auto it = cells.find({r, c});
        return it == cells.end() ? Variant() : it->second;
    }
    // The lambdas capture this, so the Small must outlive the binding; readRow reads cell by cell,
    // so a row in unreadableRows throws at its first cell.
    reports::Binding binding()
    {
        reports::Binding b;
        b.read = [this](long r, long c) { return cell(r, c); };
        b.readRow = [this](long r, long first, long last) {
            std::vector<Variant> row;
            for (long c = first; c <= last; ++c)
                row.push_back(cell(r, c));
            return row;
        };
        b.selection = [this] { return app.Selection(); };
        b.document = [this] { return app.ActiveDocument(); };
        b.window = [this] {
            if (seekFails) throw office::Error(5, "The view cannot be switched.");
            return app.ActiveWindow();
        };
        return b;
    }
    // The whole body, ending in the final paragraph mark "\r".
    std::string text() { return app.ActiveDocument().Content().Text(); }
};

TEST(ReplacePlaceholders, EdgeCasesOnASmallSheet)
{
    Small s;
    s.app.Documents().Add();
    s.app.Selection().TypeText(
        "A【甲】B【乙】C【丙】号D【丁】E【戊】F【己】G【庚】H【辛】I【壬】J【癸】K【子】L【丑】M");
    // The selection returns to the start so the check after the replacement shows it did not move.
    s.app.Selection().HomeKey();
    auto& c = s.cells;
    // block 1 (A → C)
    c[{2, 1}] = Variant(""); // empty placeholder: its pair runs and finds nothing
    c[{2, 3}] = Variant("x");
    c[{3, 1}] = Variant("【甲】");
    c[{3, 3}] = Variant(1234.5); // plain text in block 1
    c[{4, 1}] = Variant("【乙】");
    c[{4, 3}] = Variant("含【丁】"); // a value holding a later placeholder
    c[{5, 1}] = Variant("【丙】");   // part of a later placeholder: alters it
    c[{5, 3}] = Variant("改");
    c[{10, 1}] = Variant("【丙】号"); // ... which is then no longer found
    c[{10, 3}] = Variant("后");
    c[{6, 1}] = Variant("【丁】");
    c[{6, 3}] = Variant("丁值");
    c[{7, 1}] = Variant("【戊】"); // the value cell is empty
    c[{8, 1}] = Variant("【戊】"); // repeated: the earlier pair took every occurrence
    c[{8, 3}] = Variant("不该");
    c[{9, 1}] = Variant("【辛】");
    c[{9, 3}] = Variant(office::CellError::Ref); // an error value: the placeholder stays
    // block 2 (R → X)
    c[{2, 18}] = Variant("【己】");
    c[{2, 24}] = Variant(1234.5);
    c[{3, 18}] = Variant("【庚】");
    c[{3, 24}] = Variant("不是数");
    s.unreadableRows = {12}; // its pairs are skipped, the next row's still run
    c[{12, 18}] = Variant("【子】");
    c[{12, 24}] = Variant(5.0);
    c[{13, 18}] = Variant("【丑】");
    c[{13, 24}] = Variant(7.0);
    // block 3 (O → Q)
    c[{2, 15}] = Variant("【壬】");
    // Formatted with two decimals, 0.1234 shows as "0.12".
    c[{2, 17}] = Variant(0.1234);
    // A key in column D with its value in column J, ten columns apart; -2 shows as "-2.00".
    c[{3, 4}] = Variant("【癸】");
    c[{3, 10}] = Variant(-2.0);

    // Pairs run block by block and top to bottom within a block: 【乙】 becomes 含【丁】, which row 6
    // later turns into 含丁值, and 【丙】 becomes 改, so "【丙】号" is already gone when row 10 looks for it.
    reports::replacePlaceholders(s.binding());
    EXPECT_EQ(s.text(), "A1234.5B含丁值C改号D丁值EF1,234.50G不是数H【辛】I0.12J-2.00K【子】L7.00M\r");
    EXPECT_EQ(s.app.Selection().Start(), 0) << "the selection does not move";
}

// The open-document refresh formats the value's plain text: a figure that reads as a number gets
// the format, any other text passes unchanged, an empty value removes its placeholder.
TEST(ReplacePlaceholders, PlainTextFormattedAsAFigure)
{
    Small s;
    s.app.Documents().Add();
    s.app.Selection().TypeText("A【甲】B【乙】C【丙】D【丁】E【戊】F【己】G");
    auto& c = s.cells;
    c[{2, 1}] = Variant("【甲】");
    c[{2, 3}] = Variant(1234.5);
    c[{3, 1}] = Variant("【乙】"); // block 1, empty value
    c[{2, 18}] = Variant("【丙】");
    c[{2, 24}] = Variant(1234.5);
    c[{3, 18}] = Variant("【丁】");
    c[{3, 24}] = Variant("不是数");
    c[{2, 4}] = Variant("【戊】");
    c[{2, 10}] = Variant("1234.5"); // a number as text
    c[{3, 4}] = Variant("【己】");  // block 3, empty value
    // Block 1 still gives 1234.5 unformatted, the empty values of 【乙】 and 【己】 remove those
    // placeholders, and the text "1234.5" in J reads as a number and becomes 1,234.50.
    reports::replacePlaceholders(s.binding(), {reports::ValueText::PlainMoney, true});
    EXPECT_EQ(s.text(), "A1234.5BC1,234.50D不是数E1,234.50FG\r");
}

TEST(ValueText, TheThreeKinds)
{
    using reports::ValueText;
    struct Case
    {
        Variant value;
        const char *plain, *money, *plainMoney;
    };
    // Plain keeps the text as it is, Money formats anything that reads as a number, and PlainMoney
    // formats the plain text only when that text reads as a number: true is "True" as plain text,
    // which PlainMoney leaves, while Money treats it as -1.
    const Case cases[] = {
        {Variant(1234.5), "1234.5", "1,234.50", "1,234.50"},
        {Variant(-2.0), "-2", "-2.00", "-2.00"},
        {Variant("不是数"), "不是数", "不是数", "不是数"},
        {Variant("2024-6-30"), "2024-6-30", "2024-6-30", "2024-6-30"}, // a date as text stays text
        {Variant("1,234.5"), "1,234.5", "1,234.50", "1,234.50"},
        {Variant(), "", "", ""},
        {Variant(true), "True", "-1.00", "True"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(reports::valueText(c.value, ValueText::Plain), c.plain);
        EXPECT_EQ(reports::valueText(c.value, ValueText::Money), c.money);
        EXPECT_EQ(reports::valueText(c.value, ValueText::PlainMoney), c.plainMoney);
    }
    // An error value gives no text for any kind; the result tests false.
    for (auto kind : {ValueText::Plain, ValueText::Money, ValueText::PlainMoney})
        EXPECT_FALSE(reports::valueText(Variant(office::CellError::Ref), kind));
}

TEST(WriteHeaderText, TypesC9OverTheHeaderOnlyWhenTheViewReachedIt)
{
    struct Case
    {
        const char* what;
        bool seekFails;
        Variant c9;
        std::string header;
    };
    const Case cases[] = {
        {"C9 typed over the header", false, Variant("页眉文字"), "页眉文字"},
        {"the view does not switch", true, Variant("页眉文字"), "旧页眉"},
        {"C9 an error value", false, Variant(office::CellError::Ref), "旧页眉"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Small s;
        // A failing window means the view never reaches the header, so the old header text must
        // survive.
        s.seekFails = c.seekFails;
        auto doc = s.app.Documents().Add();
        s.app.Selection().TypeText("正文");
        doc.Sections()(1).Headers(wd::HeaderFooterPrimary).Range().setText("旧页眉");
        // C9, row 9 column 3, is where the header text is read from; an error value there leaves
        // the header as it was too.
        s.cells[{9, 3}] = c.c9;
        reports::writeHeaderText(s.binding(), "nowhere");
        EXPECT_EQ(s.text(), "正文\r");
        EXPECT_EQ(headerText(doc, 1), c.header);
    }
}

TEST(FillReportTable, AFigureThatFailsLeavesItsCellAsItWas)
{
    const auto folder = std::filesystem::path(reportFolder());
    Small s;
    // The built report template, which supplies the table the figures go into.
    auto doc = s.app.Documents().Add((folder / "BG.dot").string());
    // Each cell holds its own column number, so a table cell's text shows which column fed it:
    // (3,3) comes from 24 and (26,6) from 119.
    for (long col = 24; col <= 119; ++col)
        s.cells[{2, col}] = Variant(double(col));
    // Column 25 feeds table cell (3,4), which stays empty, while the next cell still gets
    // 1,234.50.
    s.cells[{2, 25}] = Variant(office::CellError::Ref);
    s.cells[{2, 26}] = Variant(1234.5);
    reports::fillReportTable(s.binding());
    EXPECT_EQ(cellText(doc, 3, 3), "24.00");
    EXPECT_EQ(cellText(doc, 3, 4), "");
    EXPECT_EQ(cellText(doc, 3, 5), "1,234.50");
    EXPECT_EQ(cellText(doc, 26, 6), "119.00");
}

TEST(NewDocuments, OpenInTheRunningInstanceOrSayNoneRuns)
{
    using Command = void (*)(shell::Context&);
    const std::pair<Command, const char*> commands[] = {
        {reports::NewReportDocument, "BG.dot"},
        {reports::NewDescriptionDocument, "SM.dot"},
        {reports::NewAppraisalMattersDocument, "关于进行资产评估有关事项的说明.dot"},
    };
    for (const auto& [command, templateName] : commands) {
        SCOPED_TRACE(templateName);
        {
            World w;
            w.ui.answerMsgBox(forms::vbOK);
            command(w.cx);
            // Nothing running: an information box and no instance started.
            EXPECT_EQ(w.lastMessage(), "没有打开的Word，请打开的WORD文档才能继续！");
            EXPECT_EQ(w.ui.shown().back().style, forms::vbInformation);
            EXPECT_TRUE(w.word.instances().empty());
        }
        {
            World w;
            auto running = wd::Application(w.connection.createWord());
            auto first = running.Documents().Add();
            // Run twice with one blank document already open: two more documents are added in the
            // running instance, the last named 文档3, the first stays empty and no box is shown.
            command(w.cx);
            command(w.cx);
            EXPECT_TRUE(w.ui.shown().empty());
            ASSERT_EQ(running.Documents().Count(), 3);
            EXPECT_EQ(running.ActiveDocument().Name(), "文档3");
            EXPECT_EQ(first.Content().Text(), "\r");
            EXPECT_NE(running.ActiveDocument().Content().Text(), "\r");
            EXPECT_FALSE(w.cx.hasWordApp());
        }
        {
            World w;
            auto running = wd::Application(w.connection.createWord());
            // With no templates in the folder the command shows nothing and adds no document.
            shell::Context cx{w.connection, w.ui, w.ui, reportFolder() + "-empty", w.clock};
            command(cx);
            EXPECT_TRUE(w.ui.shown().empty());
            EXPECT_EQ(running.Documents().Count(), 0);
        }
    }
}

// The description's 原值 of a line made of others is the sum of theirs, read back by python-docx from
// the saved description: buildings and machines keep originals beside their net values.
TEST(OutsideChecks, TheDescriptionsOriginalsSumTheirParts)
{
    // Skipped where python-docx cannot be imported.
    if (std::system("/usr/bin/python3 -c 'import docx' 2>/dev/null") != 0) GTEST_SKIP() << "no python-docx";
    const auto dir =
        std::filesystem::temp_directory_path() / ("wz-description-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    World w;
    // 房屋建筑物: H book original, I book net, K appraised original, L newness %.
    w.poke("房屋建筑物", 8, 8, Variant(2000000.0));
    w.poke("房屋建筑物", 8, 9, Variant(1500000.0));
    w.poke("房屋建筑物", 8, 11, Variant(2400000.0));
    w.poke("房屋建筑物", 8, 12, Variant(75.0));
    // 机器设备: J book original, K book net, L appraised original, M newness %.
    w.poke("机器设备", 8, 10, Variant(500000.0));
    w.poke("机器设备", 8, 11, Variant(300000.0));
    w.poke("机器设备", 8, 12, Variant(600000.0));
    w.poke("机器设备", 8, 13, Variant(60.0));
    // A current asset and a liability, whose 原值 are their book and appraised values: G book, H
    // appraised.
    w.poke("银行存款", 8, 7, Variant(100000.0));
    w.poke("银行存款", 8, 8, Variant(120000.0));
    w.poke("短期借款", 8, 7, Variant(300000.0));
    w.poke("短期借款", 8, 8, Variant(250000.0));
    // Fixed assets: book 原值 2,000,000 plus 500,000, net 1,500,000 plus 300,000, appraised
    // 2,400,000 plus 600,000; total assets add the bank deposit's 100,000, 100,000 and 120,000,
    // and net assets subtract the loan's 300,000, 300,000 and 250,000.
    w.app.Calculate();
    w.ui.answerMsgBox(forms::vbOK);
    reports::RefreshNewDescription(w.cx);
    ASSERT_EQ(w.word.instances().size(), 1u);
    w.instance(0).ActiveDocument().SaveAs((dir / "description.docx").string());

    // Fixed assets: book 原值 2,500,000 beside the net 1,800,000, appraised 原值 3,000,000. Each line
    // made of others adds its parts' 原值, and 净资产 takes the liabilities' off the assets'.
    const auto script = dir / "check.py";
    // Keys each paragraph holding "：账面原值" by the text before the full-width colon, checks that it
    // starts with the expected line and asserts the list of mismatches is empty, so a wrong or
    // missing line makes python exit non-zero.
    std::ofstream(script)
        << "import docx, sys\n"
           "d = docx.Document(sys.argv[1])\n"
           "lines = {p.text.split('：')[0]: p.text for p in d.paragraphs if '：账面原值' in p.text}\n"
           "want = {\n"
           "    '流动资产合计': ('100,000.00', '100,000.00', '120,000.00'),\n"
           "    '固定资产': ('2,500,000.00', '1,800,000.00', '3,000,000.00'),\n"
           "    '非流动资产合计': ('2,500,000.00', '1,800,000.00', '3,000,000.00'),\n"
           "    '资产总计': ('2,600,000.00', '1,900,000.00', '3,120,000.00'),\n"
           "    '负债合计': ('300,000.00', '300,000.00', '250,000.00'),\n"
           "    '净资产': ('2,300,000.00', '1,600,000.00', '2,870,000.00'),\n"
           "}\n"
           "wrong = []\n"
           "for item, (book, net, appraised) in want.items():\n"
           "    line = f'{item}：账面原值{book}元，账面净值{net}元；评估原值{appraised}元'\n"
           "    if not lines.get(item, '').startswith(line): wrong.append(lines.get(item, item))\n"
           "assert not wrong, wrong\n";
    const std::string command =
        "/usr/bin/python3 " + script.string() + " " + (dir / "description.docx").string() + " 2>&1";
    // std::system returns 0 only when the script exits cleanly; its output is folded into the
    // failure message by "2>&1".
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::filesystem::remove_all(dir);
}

// Other software reads what the refresh makes: python-docx (Debian's) the saved documents, and
// LibreOffice converts them and the templates to PDF. Kept for a look when WZ_KEEP_OUTSIDE is set.
TEST(OutsideChecks, PythonDocxReadsTheRefreshedDocumentsAndLibreOfficePrintsThem)
{
    if (std::system("/usr/bin/python3 -c 'import docx' 2>/dev/null") != 0) GTEST_SKIP() << "no python-docx";
    const auto dir =
        std::filesystem::temp_directory_path() / ("wz-reports-outside-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    World w;
    w.poke("参数", 5, 8, Variant("甲公司"));
    w.app.Calculate();
    w.ui.answerMsgBox(forms::vbOK);
    reports::RefreshNewReport(w.cx);
    w.ui.answerMsgBox(forms::vbOK);
    reports::RefreshNewDescription(w.cx);
    // Each refresh starts its own instance: the report is in instance 0 and the description in
    // instance 1.
    ASSERT_EQ(w.word.instances().size(), 2u);
    w.instance(0).ActiveDocument().SaveAs((dir / "report.docx").string());
    w.instance(1).ActiveDocument().SaveAs((dir / "description.docx").string());
    // X2 formatted as the report writes it; python's zero-based t.cell(2, 2) is table row 3,
    // column 3, which X2 fills.
    const std::string x2 = office::vb::Format(w.sheet("bg").Range("X2").Value(), "##,##0.00");

    const auto script = dir / "check.py";
    // Checks that neither document keeps a placeholder, that section 2's header has the company
    // title and section 1's is empty, and that the report's table has 26 rows.
    std::ofstream(script)
        << "import docx, sys\n"
           "for name in ('report', 'description'):\n"
           "    d = docx.Document(sys.argv[1] + '/' + name + '.docx')\n"
           "    assert not any('【' in p.text for p in d.paragraphs), name\n"
           "    assert d.sections[1].header.paragraphs[0].text == '甲公司资产评估报告', name\n"
           "    assert d.sections[0].header.paragraphs[0].text == '', name\n"
           "d = docx.Document(sys.argv[1] + '/report.docx')\n"
           "t = d.tables[0]\n"
           "assert t.cell(2, 2).text == sys.argv[2], t.cell(2, 2).text\n"
           "assert len(t.rows) == 26\n"
           "print('ok')\n";
    const std::string command =
        "/usr/bin/python3 " + script.string() + " " + dir.string() + " '" + x2 + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;

    // The PDF conversions run only when soffice is found on the PATH.
    if (std::system("command -v soffice >/dev/null") == 0) {
        for (const auto& info : templates::reportTemplates()) {
            // The buildings template is not converted; the others are written under short stems as
            // .dotx files.
            if (info.kind == templates::ReportTemplateKind::Buildings) continue;
            const std::string stem = info.kind == templates::ReportTemplateKind::Report        ? "BG"
                                     : info.kind == templates::ReportTemplateKind::Description ? "SM"
                                                                                               : "matters";
            std::ofstream(dir / (stem + ".dotx"), std::ios::binary)
                << templates::buildReportTemplate(info.kind);
        }
        for (const std::string stem : {"report", "description", "BG", "SM", "matters"}) {
            const std::string file =
                (dir / (stem + (stem == "report" || stem == "description" ? ".docx" : ".dotx"))).string();
            // A profile directory inside the test folder is passed as UserInstallation, so the
            // conversion does not use the user's own profile.
            const auto run = testsupport::runLibreOffice(
                "soffice -env:UserInstallation=file://" + (dir / "profile").string() +
                    " --headless --norestore --convert-to pdf --outdir " + dir.string() + " " + file,
                dir / (stem + ".pdf"));
            EXPECT_TRUE(std::filesystem::exists(dir / (stem + ".pdf"))) << run.output;
        }
    }
    if (!std::getenv("WZ_KEEP_OUTSIDE")) std::filesystem::remove_all(dir);
}

} // namespace
