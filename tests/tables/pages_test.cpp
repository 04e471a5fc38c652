#include "table_fixture.h"

#include "tables/pages.h"
#include "tables/rows.h"
#include "tables/subtotals.h"

#include <vector>

namespace {

using namespace tabletest;

// 现金: last column I, sums in F and G, no extra rows; 应收账款: the same columns and two extra rows.
struct AddCase
{
    const char* what;
    const char* table;
    bool withSubtotals;
    long total;      // after one page on a one-page table
    long spareFrom;  // the copied rows before the edit
    const char* sum; // total formula in F
    long printedTo;
    double lastPageHeight;
};

TEST(AddPage, OnePageTableGrowsByOnePageAboveTheTotalRow)
{
    const std::vector<AddCase> cases{
        {"25-row pages", "现金", false, 58, 34, "=SUM(R[-50]C:R[-1]C)", 58, 14.5},
        {"26-row pages", "现金", true, 60, 35, "=SUM(R[-52]C:R[-1]C)/2", 60, 14.5},
        {"two extra rows", "应收账款", false, 58, 36, "=SUM(R[-50]C:R[-1]C)", 60, 13.5},
    };
    for (const auto& c : cases) {
        Table t(c.table);
        if (c.withSubtotals) tables::AddPageSubtotals(t.w.cx);
        ASSERT_EQ(t.subtotals(), c.withSubtotals) << c.what;
        const long k = c.withSubtotals ? 26 : 25;
        const long spareRows = c.spareFrom + 24;
        t.put(cell("B", spareRows), "spare marker"); // shows which rows were copied

        EXPECT_TRUE(tables::AddPage(t.w.cx)) << c.what;

        EXPECT_EQ(t.a1(), c.total) << c.what;
        EXPECT_EQ(t.b1(), 2) << c.what;
        EXPECT_EQ(t.pages(), 2) << c.what;
        EXPECT_EQ(t.value(cell("A", c.total)), Variant("合      计")) << c.what;
        for (const char* col : {"F", "G"}) {
            EXPECT_EQ(t.r1c1(cell(col, c.total)), c.sum) << c.what << " " << col;
            EXPECT_TRUE(office::vb::isTrue(t.sheet().Range(cell(col, c.total)).Locked())) << c.what;
        }
        // The new page is the copy of the spare page (with its subtotal row), shown.
        EXPECT_EQ(t.value(cell("B", 8 + k + 24)), Variant("spare marker")) << c.what;
        if (c.withSubtotals) {
            EXPECT_EQ(t.value(cell("A", 7 + 2 * k)), Variant("小      计")) << c.what;
            EXPECT_EQ(t.height(7 + 2 * k), c.lastPageHeight) << c.what;
        }
        for (long r = 8 + k; r < 8 + 2 * k; ++r)
            ASSERT_FALSE(t.hidden(r)) << c.what << " row " << r;
        EXPECT_TRUE(t.hidden(c.total + (c.printedTo - c.total) + 1)) << c.what << ": the spare page follows";
        EXPECT_EQ(t.height(8), 15.25) << c.what;
        // a subtotal row as high as the rest of its page
        EXPECT_EQ(t.height(7 + k), 15.25) << c.what;
        EXPECT_EQ(t.height(6 + k), 15.25) << c.what;
        EXPECT_EQ(t.height(8 + k), c.lastPageHeight) << c.what;
        EXPECT_EQ(t.height(c.total), c.lastPageHeight) << c.what;
        EXPECT_EQ(t.printArea(), "$A$8:$I$" + std::to_string(c.printedTo)) << c.what;
        EXPECT_EQ(t.number("R1"), c.withSubtotals ? c.total - 2 : c.total - 1) << c.what;
        EXPECT_EQ(t.number("S1"), c.total - 1) << c.what;
        EXPECT_EQ(t.guard(), Guard::Options) << c.what;
        EXPECT_EQ(t.statusBar(), "共 2 页") << c.what;
    }
}

TEST(AddPage, UnprotectedTwinLeavesSheetOpenAndStatusBarAlone)
{
    Table t;
    t.w.app.setStatusBar("before");
    EXPECT_TRUE(tables::AddPageUnprotected(t.w.cx));
    EXPECT_EQ(t.a1(), 58);
    EXPECT_EQ(t.guard(), Guard::Off);
    EXPECT_EQ(t.statusBar(), "before");
}

// A page that cannot be added whole is not added at all: no page count, totals or print area
// without the rows.
TEST(AddPage, RefusedEditChangesNothing)
{
    struct Case
    {
        const char* what;
        void (*arrange)(Table&);
        Guard guardAfter;
    };
    const std::vector<Case> cases{
        {"sheet protected under another password",
         [](Table& t) {
             workbook::unprotectSheet(t.sheet());
             t.sheet().Protect("other");
         },
         Guard::PasswordOnly},
        {"no room on the grid", [](Table& t) { t.put("A65530", "bottom"); }, Guard::PasswordOnly},
        {"no settings row",
         [](Table& t) {
             t.w.rename("现金", "现金 "); // found when read, trimmed; not found for the write
             t.name = "现金 ";
         },
         Guard::Options},
        {"no room, unprotected sheet",
         [](Table& t) {
             t.put("A65530", "bottom");
             workbook::unprotectSheet(t.sheet());
         },
         Guard::Off},
    };
    for (const auto& c : cases) {
        Table t;
        c.arrange(t);
        EXPECT_FALSE(tables::AddPage(t.w.cx)) << c.what;
        EXPECT_EQ(t.a1(), 33) << c.what;
        EXPECT_EQ(t.b1(), 1) << c.what;
        EXPECT_EQ(t.pages(), 1) << c.what;
        EXPECT_EQ(t.r1c1("F33"), "=SUM(R[-25]C:R[-1]C)") << c.what;
        EXPECT_EQ(t.printArea(), "$A$8:$I$33") << c.what;
        EXPECT_EQ(t.guard(), c.guardAfter) << c.what;
        EXPECT_EQ(office::vb::CLng(t.w.app.CutCopyMode()), 0) << c.what;
    }
}

TEST(AddPages, AnswerGivesTheNumberOfPages)
{
    struct Case
    {
        const char* answer; // nullptr: cancelled
        long pages;
    };
    const std::vector<Case> cases{{"2.7", 3}, {" 2 pages", 3}, {"0", 1},    {"-3", 1},
                                  {"abc", 1}, {"", 1},         {nullptr, 1}};
    for (const auto& c : cases) {
        Table t;
        if (c.answer)
            t.w.ui.answerInputBox(c.answer);
        else
            t.w.ui.cancelInputBox();
        tables::AddPages(t.w.cx);
        const auto what = c.answer ? c.answer : "cancel";
        EXPECT_EQ(t.pages(), c.pages) << what;
        EXPECT_EQ(t.a1(), 8 + 25 * c.pages) << what;
        ASSERT_EQ(t.w.ui.shown().size(), 1u) << what;
        EXPECT_EQ(t.w.ui.shown()[0].text, "请输入拟添加的页数，如省略默认值为1：") << what;
        EXPECT_EQ(t.w.ui.shown()[0].title, "增加页数") << what;
    }
}

// A mistyped large number adds pages until the grid is full, then stops with the table whole.
TEST(AddPages, StopsWhenTheGridIsFull)
{
    Table t;
    t.put("A65476", "bottom"); // below the spare page there is room for two more pages
    t.w.ui.answerInputBox("100000");
    tables::AddPages(t.w.cx);
    EXPECT_EQ(t.pages(), 3);
    EXPECT_EQ(t.b1(), 3);
    EXPECT_EQ(t.a1(), 83);
    EXPECT_EQ(t.printArea(), "$A$8:$I$83");
    EXPECT_EQ(t.guard(), Guard::Options);
}

// A far-away cell the user typed into and cleared again takes no room: the commands that add rows
// go by what the office would push off the grid, not by the used range.
TEST(PageCommands, ClearedFarCellLeavesRoom)
{
    struct Case
    {
        const char* what;
        void (*run)(Table&);
        long totalRow;
    };
    const std::vector<Case> cases{
        {"增加页数",
         [](Table& t) {
             t.w.ui.answerInputBox("1");
             tables::AddPages(t.w.cx);
         },
         58},
        {"增加小计", [](Table& t) { tables::AddPageSubtotals(t.w.cx); }, 34},
        {"Ctrl+E with the last row in use",
         [](Table& t) {
             t.put("B32", "last row");
             t.at("B10");
             tables::InsertTableRow(t.w.cx);
         },
         58},
    };
    for (const auto& c : cases) {
        Table t;
        workbook::unprotectSheet(t.sheet()); // the user lifted the protection and typed far below
        t.sheet().Range("IV65536").setValue("x");
        t.sheet().Range("IV65536").ClearContents();
        c.run(t);
        EXPECT_EQ(t.a1(), c.totalRow) << c.what;
    }
}

TEST(PageCommands, RefuseOtherWorkbooksAndSheets)
{
    struct Case
    {
        const char* what;
        const char* templ;
        const char* sheet;
        bool message;
    };
    const std::vector<Case> cases{
        {"letters workbook", "往来询证函.xlt", nullptr, true},
        {"income-approach project", "收益法.xlt", nullptr, false},
        {"market-approach project", "市场法.xlt", nullptr, false},
        {"summary sheet of a project", "评估项目表.xlt", "汇总表", false},
        {"the settings sheet", "评估项目表.xlt", "参数", false},
    };
    for (const auto& c : cases) {
        for (auto command : {tables::AddPages, tables::DeletePages}) {
            projtest::World w;
            w.open(c.templ);
            if (c.sheet) w.select(c.sheet);
            if (c.message) w.okTo();
            command(w.cx);
            if (c.message) {
                ASSERT_EQ(w.ui.shown().size(), 1u) << c.what;
                EXPECT_EQ(w.ui.shown()[0].text, " 非标准项目表！  ") << c.what;
                EXPECT_EQ(w.ui.shown()[0].title, "提示") << c.what;
            } else {
                EXPECT_TRUE(w.ui.shown().empty()) << c.what;
            }
        }
    }
    projtest::World plain; // a workbook without "cs"
    plain.app.Workbooks().Add();
    plain.okTo();
    tables::AddPages(plain.cx);
    EXPECT_EQ(plain.ui.messages(), std::vector<std::string>{" 非标准项目表！  "});
}

// Two pages; the last page's 25th data row is 57.
TEST(DeleteLastPage, AsksOnlyWhenTheLastPageHoldsData)
{
    struct Case
    {
        const char* what;
        const char* cellOnLastPage;
        Variant value;
        bool asks;
    };
    const std::vector<Case> cases{
        {"blank page", nullptr, {}, false},      {"the number 0 in A to D", "D40", 0.0, false},
        {"a text reading 0", "C40", "0", false}, {"text in D of the last row", "D57", "x", true},
        {"an amount in F", "F45", 1200.0, true}, {"a note in the last column", "I57", "note", true},
    };
    for (const auto& c : cases) {
        for (int answer : {forms::vbOK, forms::vbCancel}) {
            Table t;
            tables::AddPage(t.w.cx);
            if (c.cellOnLastPage) t.put(c.cellOnLastPage, c.value);
            if (c.asks) t.w.ui.answerMsgBox(answer);
            const bool deleted = tables::DeleteLastPage(t.w.cx);
            const bool expectDeleted = !c.asks || answer == forms::vbOK;
            EXPECT_EQ(deleted, expectDeleted) << c.what;
            if (c.asks) {
                ASSERT_EQ(t.w.ui.shown().size(), 1u) << c.what;
                EXPECT_EQ(t.w.ui.shown()[0].text, "拟删除的最后一页存在数据，继续删除吗？  ");
                EXPECT_EQ(t.w.ui.shown()[0].title, "提示");
                EXPECT_EQ(t.w.ui.shown()[0].style, forms::vbOKCancel | forms::vbQuestion);
            } else {
                EXPECT_TRUE(t.w.ui.shown().empty()) << c.what;
            }
            EXPECT_EQ(t.pages(), expectDeleted ? 1 : 2) << c.what;
            EXPECT_EQ(t.b1(), expectDeleted ? 1 : 2) << c.what;
            EXPECT_EQ(t.a1(), expectDeleted ? 33 : 58) << c.what;
            EXPECT_EQ(t.r1c1(expectDeleted ? "G33" : "G58"),
                      expectDeleted ? "=SUM(R[-25]C:R[-1]C)" : "=SUM(R[-50]C:R[-1]C)")
                << c.what;
            EXPECT_EQ(t.printArea(), expectDeleted ? "$A$8:$I$33" : "$A$8:$I$58") << c.what;
            // A declined question leaves the protection as the test set it.
            EXPECT_EQ(t.guard(), expectDeleted ? Guard::Options : Guard::PasswordOnly) << c.what;
            if (expectDeleted) {
                EXPECT_EQ(t.height(8), 14.5) << c.what;
                EXPECT_EQ(t.height(33), 14.5) << c.what;
                EXPECT_EQ(t.statusBar(), "共 1 页") << c.what;
            }
        }
    }
}

TEST(DeleteLastPage, OnePageOrNoTotalRowChangesNothing)
{
    Table one;
    EXPECT_FALSE(tables::DeleteLastPage(one.w.cx));
    EXPECT_EQ(one.a1(), 33);

    Table emptyA1;
    tables::AddPage(emptyA1.w.cx);
    emptyA1.put("A1", Variant());
    EXPECT_FALSE(tables::DeleteLastPage(emptyA1.w.cx));
    EXPECT_EQ(emptyA1.pages(), 2);
    EXPECT_TRUE(emptyA1.w.ui.shown().empty());
}

TEST(DeleteLastPage, SheetUnderAnotherPasswordKeepsItsPage)
{
    Table t;
    tables::AddPage(t.w.cx);
    workbook::unprotectSheet(t.sheet());
    t.sheet().Protect("other");
    EXPECT_FALSE(tables::DeleteLastPage(t.w.cx));
    EXPECT_EQ(t.pages(), 2);
    EXPECT_EQ(t.b1(), 2);
    EXPECT_EQ(t.printArea(), "$A$8:$I$58");
}

TEST(DeletePages, NeverDeletesTheLastRemainingPage)
{
    Table t;
    t.w.ui.answerInputBox("2");
    tables::AddPages(t.w.cx); // three pages
    t.w.ui.answerInputBox("3");
    t.w.ui.answerMsgBox(forms::vbOK);
    tables::DeletePages(t.w.cx);
    EXPECT_EQ(t.pages(), 3);
    const auto& shown = t.w.ui.shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].text, "请输入拟删除的页数，默认值为1：");
    EXPECT_EQ(shown[1].title, "删除页数");
    EXPECT_EQ(shown[2].text, "删除页数不能超过现有页数！");
    EXPECT_EQ(shown[2].style, forms::vbOKOnly | forms::vbInformation);
}

TEST(DeletePages, EachDeletionAsksAgainAfterCancel)
{
    Table t;
    t.w.ui.answerInputBox("2");
    tables::AddPages(t.w.cx);
    t.put("B60", "asset");
    t.w.ui.answerInputBox("2");
    t.w.ui.answerMsgBox(forms::vbCancel);
    t.w.ui.answerMsgBox(forms::vbCancel);
    tables::DeletePages(t.w.cx);
    EXPECT_EQ(t.pages(), 3);
    EXPECT_EQ(t.w.ui.messages().size(), 2u);
    EXPECT_EQ(t.statusBar(), "共 3 页");
}

} // namespace
