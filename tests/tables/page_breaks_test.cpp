// Each table page ends in a manual page break, whichever of the page, row and subtotal commands ran
// last: the breaks follow the pages as the subtotal rows come and go.
#include "table_fixture.h"

#include "tables/pages.h"
#include "tables/rows.h"
#include "tables/subtotals.h"
#include "workbook/protection.h"

#include <set>

namespace {

using namespace tabletest;

std::set<long> breakRows(Table& t)
{
    std::set<long> rows;
    const auto breaks = t.sheet().HPageBreaks();
    for (long i = 1; i <= breaks.Count(); ++i)
        rows.insert(breaks.Item(i).Location().Row());
    return rows;
}

// The first rows of the pages after the first, as the table's own counts give them.
std::set<long> pageStarts(Table& t)
{
    t.w.app.Calculate();
    const long pageRows = (t.a1() - 8) / t.b1();
    std::set<long> rows;
    for (long p = 2; p <= t.b1(); ++p)
        rows.insert(8 + pageRows * (p - 1));
    return rows;
}

// A table as an earlier version saved it: without its page breaks.
void dropBreaks(Table& t)
{
    auto sheet = t.sheet();
    workbook::unprotectSheet(sheet);
    const auto breaks = sheet.HPageBreaks();
    for (long i = breaks.Count(); i >= 1; --i)
        breaks.Item(i).Delete();
    workbook::protectSheet(sheet);
}

TEST(PageBreaks, FollowThePagesAsTheirSubtotalRowsComeAndGo)
{
    Table t("应收账款");
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(tables::AddPage(t.w.cx));
    EXPECT_EQ(breakRows(t), (std::set<long>{33, 58})) << "three pages of 25 rows";
    tables::AddPageSubtotals(t.w.cx);
    EXPECT_EQ(breakRows(t), (std::set<long>{34, 60})) << "each page with its subtotal row";
    t.at("C10");
    tables::InsertTableRow(t.w.cx);
    EXPECT_EQ(breakRows(t), pageStarts(t)) << "a row inserted";
    tables::RemovePageSubtotals(t.w.cx);
    EXPECT_EQ(breakRows(t), pageStarts(t)) << "the subtotal rows removed";
    tables::AddPageSubtotals(t.w.cx);
    EXPECT_EQ(breakRows(t), pageStarts(t)) << "the subtotal rows back";
    tables::RemovePageSubtotals(t.w.cx);
    EXPECT_EQ(breakRows(t), pageStarts(t)) << "and removed again";
}

// Each subtotal command puts back the breaks a table lacks.
TEST(PageBreaks, TheSubtotalCommandsGiveATableItsBreaks)
{
    Table t("应收账款");
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(tables::AddPage(t.w.cx));
    dropBreaks(t);
    tables::AddPageSubtotals(t.w.cx);
    EXPECT_EQ(breakRows(t), (std::set<long>{34, 60})) << "page subtotals added";
    dropBreaks(t);
    tables::RemovePageSubtotals(t.w.cx);
    EXPECT_EQ(breakRows(t), (std::set<long>{33, 58})) << "page subtotals removed";
}

} // namespace
