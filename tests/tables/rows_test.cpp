#include "table_fixture.h"

#include "tables/pages.h"
#include "tables/rows.h"
#include "tables/subtotals.h"

#include <vector>

namespace {

using namespace tabletest;

// 现金 with three pages, the list's rows named in B ("r8" … "r82") except the last one.
void threePages(Table& t)
{
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(tables::AddPage(t.w.cx));
    workbook::unprotectSheet(t.sheet());
    for (long r = 8; r <= 81; ++r)
        t.sheet().Range(cell("B", r)).setValue("r" + std::to_string(r));
    workbook::protectSheet(t.sheet());
}

std::string nameAt(Table& t, long row)
{
    return office::vb::CStr(t.value(cell("B", row)));
}

TEST(InsertTableRow, PushesTheListDownAcrossPages)
{
    Table t;
    threePages(t);
    t.at("C20");
    tables::InsertTableRow(t.w.cx);
    EXPECT_EQ(nameAt(t, 19), "r19");
    EXPECT_EQ(nameAt(t, 20), "");
    EXPECT_FALSE(t.hidden(20));
    EXPECT_EQ(nameAt(t, 21), "r20");
    EXPECT_EQ(nameAt(t, 33), "r32") << "the last row of page 1 became the first of page 2";
    EXPECT_EQ(nameAt(t, 82), "r81");
    EXPECT_EQ(t.a1(), 83);
    EXPECT_EQ(t.pages(), 3);
    EXPECT_EQ(t.r1c1("F83"), "=SUM(R[-75]C:R[-1]C)");
    EXPECT_EQ(t.printArea(), "$A$8:$I$83");
    EXPECT_TRUE(t.hidden(84)) << "the spare page follows the total row";
    EXPECT_EQ(t.guard(), Guard::PasswordOnly);
    EXPECT_TRUE(t.w.ui.shown().empty());
}

// The row pushed out of the last page must be blank; otherwise a page comes first.
TEST(InsertTableRow, LastRowInUseAddsAPageFirst)
{
    struct Case
    {
        const char* what;
        const char* cellOfLastRow;
        Variant value;
        bool addsPage;
    };
    const std::vector<Case> cases{
        {"an amount in E", "E82", 5.0, true},
        {"the number 0 in A", "A82", 0.0, true},
        {"a note in the last column", "I82", "note", true},
        {"an amount in F", "F82", 12.5, true},
        {"blank", nullptr, {}, false},
    };
    for (const auto& c : cases) {
        Table t;
        threePages(t);
        if (c.cellOfLastRow) t.put(c.cellOfLastRow, c.value);
        t.at("C20");
        tables::InsertTableRow(t.w.cx);
        EXPECT_EQ(t.pages(), c.addsPage ? 4 : 3) << c.what;
        EXPECT_EQ(t.b1(), c.addsPage ? 4 : 3) << c.what;
        EXPECT_EQ(t.a1(), c.addsPage ? 108 : 83) << c.what;
        EXPECT_EQ(t.printArea(), c.addsPage ? "$A$8:$I$108" : "$A$8:$I$83") << c.what;
        if (c.cellOfLastRow) {
            // the value moved down with its row, onto the new page
            const std::string column(c.cellOfLastRow, 1);
            EXPECT_EQ(t.value(cell(column, 83)), c.value) << c.what;
            EXPECT_TRUE(t.value(cell("B", 107)).isEmpty()) << c.what;
        }
        EXPECT_EQ(t.guard(), Guard::PasswordOnly) << c.what;
    }
}

TEST(DeleteTableRow, PullsTheListUpAndRefillsTheLastPage)
{
    Table t;
    threePages(t);
    t.at("B33");
    tables::DeleteTableRow(t.w.cx);
    EXPECT_EQ(nameAt(t, 32), "r32");
    EXPECT_EQ(nameAt(t, 33), "r34");
    EXPECT_EQ(nameAt(t, 80), "r81");
    EXPECT_EQ(nameAt(t, 81), "");
    EXPECT_EQ(nameAt(t, 82), "");
    EXPECT_FALSE(t.hidden(82));
    EXPECT_EQ(t.a1(), 83);
    EXPECT_EQ(t.r1c1("G83"), "=SUM(R[-75]C:R[-1]C)");
    EXPECT_EQ(t.printArea(), "$A$8:$I$83");
    EXPECT_TRUE(t.hidden(84));
    EXPECT_EQ(t.guard(), Guard::PasswordOnly);
}

TEST(RowCommands, CursorOutsideThePagesChangesNothing)
{
    for (auto command : {tables::InsertTableRow, tables::DeleteTableRow})
        for (const char* at : {"B7", "B83", "B90"}) {
            Table t;
            threePages(t);
            t.at(at);
            command(t.w.cx);
            EXPECT_EQ(nameAt(t, 8), "r8") << at;
            EXPECT_EQ(nameAt(t, 81), "r81") << at;
            EXPECT_EQ(t.a1(), 83) << at;
            EXPECT_EQ(t.guard(), Guard::Options) << at;
        }
}

// Two pages of 26 rows: the subtotal row of page 1 (33) maps to the last row of page 1 (32).
TEST(RowCommands, SubtotalsAreRemovedFirstAndTheCursorRowMapped)
{
    struct Case
    {
        const char* what;
        void (*command)(shell::Context&);
        const char* at;
        bool changes;
    };
    const std::vector<Case> cases{
        {"insert at the subtotal row", tables::InsertTableRow, "B33", true},
        {"delete at the subtotal row", tables::DeleteTableRow, "B33", true},
        {"insert in the last rows", tables::InsertTableRow, "B58", false},
        {"delete in the last rows", tables::DeleteTableRow, "B59", false},
    };
    for (const auto& c : cases) {
        Table t;
        ASSERT_TRUE(tables::AddPage(t.w.cx));
        t.put("B32", "last of page 1");
        t.put("B33", "first of page 2");
        tables::AddPageSubtotals(t.w.cx);
        ASSERT_EQ(t.value("B34"), Variant("first of page 2"));
        t.at(c.at);
        c.command(t.w.cx);
        if (!c.changes) {
            EXPECT_TRUE(t.subtotals()) << c.what;
            EXPECT_EQ(t.a1(), 60) << c.what;
            continue;
        }
        EXPECT_FALSE(t.subtotals()) << c.what;
        EXPECT_TRUE(t.value("Q1").isEmpty() || t.value("Q1") == Variant("")) << c.what;
        EXPECT_EQ(t.a1(), 58) << c.what;
        EXPECT_EQ(t.r1c1("F58"), "=SUM(R[-50]C:R[-1]C)") << c.what;
        if (c.command == tables::InsertTableRow) {
            EXPECT_TRUE(t.value("B32").isEmpty()) << c.what;
            EXPECT_EQ(t.value("B33"), Variant("last of page 1")) << c.what;
            EXPECT_EQ(t.value("B34"), Variant("first of page 2")) << c.what;
        } else {
            EXPECT_EQ(t.value("B32"), Variant("first of page 2")) << c.what;
        }
        EXPECT_EQ(t.guard(), Guard::PasswordOnly) << c.what;
    }
}

// Where the subtotals cannot be removed, 25-row arithmetic on 26-row pages would delete a data row
// of the last page: the commands end without a change.
TEST(RowCommands, SubtotalsThatStayStopTheCommand)
{
    for (auto command : {tables::InsertTableRow, tables::DeleteTableRow}) {
        Table t;
        ASSERT_TRUE(tables::AddPage(t.w.cx));
        tables::AddPageSubtotals(t.w.cx);
        t.put("B58", "asset on page 2");
        t.w.poke("cs", "F1", "收益法");
        t.at("B20");
        command(t.w.cx);
        EXPECT_TRUE(t.subtotals());
        EXPECT_EQ(t.a1(), 60);
        EXPECT_EQ(t.value("B58"), Variant("asset on page 2"));
        EXPECT_EQ(t.value("A33"), Variant("小      计"));
    }
}

// Ctrl+E on a table with page subtotals and its last row in use needs a page; where the grid has no
// room for it, nothing changes: the subtotals stay and the rows stay where they were.
TEST(InsertTableRow, DecidesBeforeRemovingTheSubtotals)
{
    struct Case
    {
        const char* what;
        const char* bottom; // a cell the user filled far below the table
        bool inserted;
    };
    const std::vector<Case> cases{
        {"no room for the page", "A65526", false},
        {"room for the page", "A65500", true},
    };
    for (const auto& c : cases) {
        Table t;
        tables::AddPageSubtotals(t.w.cx);
        t.put("B32", "last row");
        t.put("B10", "row ten");
        t.put(c.bottom, "far below");
        t.at("B10");
        tables::InsertTableRow(t.w.cx);
        EXPECT_EQ(t.subtotals(), !c.inserted) << c.what;
        EXPECT_EQ(t.value("B10"), c.inserted ? Variant() : Variant("row ten")) << c.what;
        EXPECT_EQ(t.a1(), c.inserted ? 58 : 34) << c.what;
        EXPECT_EQ(office::vb::isTrue(t.value("Q1")), !c.inserted) << c.what;
        EXPECT_TRUE(t.w.ui.shown().empty()) << c.what;
    }
}

TEST(RowCommands, RefuseSilently)
{
    struct Case
    {
        const char* templ;
        const char* sheet;
    };
    for (const Case& c :
         {Case{"往来询证函.xlt", nullptr}, Case{"评估项目表.xlt", "汇总表"}, Case{"评估项目表.xlt", "参数"}})
        for (auto command : {tables::InsertTableRow, tables::DeleteTableRow}) {
            projtest::World w;
            w.open(c.templ);
            if (c.sheet) w.select(c.sheet, "B10");
            command(w.cx);
            EXPECT_TRUE(w.ui.shown().empty()) << c.templ;
        }
}

TEST(InsertTableRow, SheetUnderAnotherPasswordKeepsItsRows)
{
    Table t;
    threePages(t);
    workbook::unprotectSheet(t.sheet());
    t.sheet().Protect("other");
    t.at("B20");
    tables::InsertTableRow(t.w.cx);
    EXPECT_EQ(nameAt(t, 20), "r20");
    EXPECT_EQ(t.a1(), 83);
    EXPECT_TRUE(t.w.protection("现金").isProtected());
    EXPECT_EQ(office::vb::CLng(t.w.app.CutCopyMode()), 0);
}

} // namespace
