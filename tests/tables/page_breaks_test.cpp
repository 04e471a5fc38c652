// Each table page ends in a manual page break, whichever of the subtotal commands ran last: the
// breaks follow the pages as the subtotal rows come and go.
#include "table_fixture.h"

#include "tables/pages.h"
#include "tables/subtotals.h"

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

TEST(PageBreaks, FollowThePagesAsTheirSubtotalRowsComeAndGo)
{
    Table t("应收账款");
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(tables::AddPage(t.w.cx));
    EXPECT_EQ(breakRows(t), (std::set<long>{33, 58})) << "three pages of 25 rows";
    tables::AddPageSubtotals(t.w.cx);
    EXPECT_EQ(breakRows(t), (std::set<long>{34, 60})) << "each page with its subtotal row";
    tables::RemovePageSubtotals(t.w.cx);
    EXPECT_EQ(breakRows(t), (std::set<long>{33, 58})) << "the subtotal rows removed";
}

} // namespace
