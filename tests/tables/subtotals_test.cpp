#include "table_fixture.h"

#include "tables/pages.h"
#include "tables/subtotals.h"

#include <vector>

namespace {

using namespace tabletest;

void grow(Table& t, int pages)
{
    for (int i = 0; i < pages; ++i)
        ASSERT_TRUE(tables::AddPage(t.w.cx));
}

TEST(AddPageSubtotals, EveryPageEndsWithItsSubtotalRow)
{
    struct Case
    {
        const char* what;
        const char* table;
        int pages;
        std::vector<long> subtotalRows;
        long total;
        long printedTo;
        long modelRow;
        double lastPageHeight;
    };
    const std::vector<Case> cases{
        {"one page", "现金", 1, {33}, 34, 34, 60, 14.5},
        {"three pages, two extra rows", "应收账款", 3, {33, 59, 85}, 86, 88, 114, 13.5},
    };
    for (const auto& c : cases) {
        Table t(c.table);
        grow(t, c.pages - 1);
        // one amount on each page, the first and last rows of the list among them
        std::vector<long> amountRows{8};
        for (int p = 2; p <= c.pages; ++p)
            amountRows.push_back(8 + 25 * (p - 1) + 3);
        amountRows.push_back(7 + 25 * c.pages);
        double sum = 0;
        for (long r : amountRows) {
            t.put(cell("F", r), double(r));
            sum += r;
        }
        tables::AddPageSubtotals(t.w.cx);

        EXPECT_TRUE(t.subtotals()) << c.what;
        EXPECT_EQ(t.value("Q1"), Variant(true)) << c.what;
        EXPECT_EQ(t.a1(), c.total) << c.what;
        EXPECT_EQ(t.b1(), c.pages) << c.what;
        EXPECT_EQ(t.number("R1"), c.total - 2) << c.what;
        EXPECT_EQ(t.number("S1"), c.total - 1) << c.what;
        for (long r : c.subtotalRows) {
            EXPECT_EQ(t.value(cell("A", r)), Variant("小      计")) << c.what << " row " << r;
            EXPECT_FALSE(t.hidden(r)) << c.what << " row " << r;
        }
        EXPECT_EQ(t.value(cell("A", c.modelRow)), Variant("小      计")) << c.what;
        EXPECT_TRUE(t.hidden(c.modelRow)) << c.what;
        EXPECT_EQ(t.r1c1(cell("F", c.total)), "=SUM(R[-" + std::to_string(26 * c.pages) + "]C:R[-1]C)/2")
            << c.what;
        EXPECT_EQ(t.number(cell("F", c.total)), sum) << c.what;
        EXPECT_EQ(t.printArea(), "$A$8:$I$" + std::to_string(c.printedTo)) << c.what;
        EXPECT_EQ(t.height(8), c.pages > 1 ? 15.25 : 14.5) << c.what;
        EXPECT_EQ(t.guard(), Guard::Options) << c.what;

        tables::RemovePageSubtotals(t.w.cx);
        const long total = 8 + 25 * c.pages;
        EXPECT_FALSE(t.subtotals()) << c.what;
        EXPECT_TRUE(t.value("Q1").isEmpty() || t.value("Q1") == Variant("")) << c.what;
        EXPECT_EQ(t.a1(), total) << c.what;
        EXPECT_EQ(t.number("R1"), total - 1) << c.what;
        EXPECT_EQ(t.r1c1(cell("F", total)), "=SUM(R[-" + std::to_string(25 * c.pages) + "]C:R[-1]C)")
            << c.what;
        EXPECT_EQ(t.number(cell("F", total)), sum) << c.what;
        for (long r : amountRows)
            EXPECT_EQ(t.number(cell("F", r)), double(r)) << c.what << ": data back in place";
        EXPECT_EQ(t.printArea(), "$A$8:$I$" + std::to_string(total + (c.printedTo - c.total))) << c.what;
        EXPECT_EQ(t.guard(), Guard::Options) << c.what;
    }
}

TEST(PageSubtotals, RepeatedOrMisplacedCallsChangeNothing)
{
    Table again;
    tables::AddPageSubtotals(again.w.cx);
    again.put("B8", "asset"); // leaves the sheet protected with the password alone
    tables::AddPageSubtotals(again.w.cx);
    EXPECT_EQ(again.a1(), 34);
    EXPECT_EQ(again.guard(), Guard::PasswordOnly);

    Table none;
    none.put("B8", "asset");
    tables::RemovePageSubtotals(none.w.cx);
    EXPECT_EQ(none.a1(), 33);
    EXPECT_EQ(none.guard(), Guard::PasswordOnly);

    for (const char* other : {"参数", "汇总表"}) {
        Table t;
        tables::AddPageSubtotals(t.w.cx);
        t.w.select(other);
        tables::RemovePageSubtotals(t.w.cx);
        t.w.select("现金");
        EXPECT_TRUE(t.subtotals()) << other;
        EXPECT_EQ(t.a1(), 34) << other;
    }
}

TEST(AddPageSubtotals, RefusesOtherWorkbooks)
{
    struct Case
    {
        const char* templ;
        const char* sheet;
        bool message;
    };
    const std::vector<Case> cases{{"往来询证函.xlt", nullptr, true},
                                  {"收益法.xlt", "溢余资产", false},
                                  {"评估项目表.xlt", "汇总表", false}};
    for (const auto& c : cases) {
        projtest::World w;
        w.open(c.templ);
        if (c.sheet) w.select(c.sheet);
        if (c.message) w.okTo();
        tables::AddPageSubtotals(w.cx);
        if (c.message)
            EXPECT_EQ(w.ui.messages(), std::vector<std::string>{" 非标准项目表！  "}) << c.templ;
        else
            EXPECT_TRUE(w.ui.shown().empty()) << c.templ;
        if (std::string(c.templ) == "收益法.xlt") {
            EXPECT_EQ(office::vb::CDbl(w.value(c.sheet, "A1")), 33) << "a paged table left as it was";
        }
    }
}

// A pending copy of several rows would be inserted in place of each blank row.
TEST(AddPageSubtotals, PendingCopyDoesNotTurnIntoInsertedRows)
{
    Table t;
    grow(t, 1);
    t.put("B8", "first");
    t.put("B9", "second");
    t.sheet().Range("8:10").Copy();
    tables::AddPageSubtotals(t.w.cx);
    EXPECT_EQ(t.a1(), 60);
    EXPECT_EQ(t.value("A33"), Variant("小      计"));
    EXPECT_EQ(t.value("A59"), Variant("小      计"));
    EXPECT_EQ(t.value("B8"), Variant("first"));
    EXPECT_TRUE(t.value("B34").isEmpty());
    EXPECT_EQ(office::vb::CLng(t.w.app.CutCopyMode()), 0);
}

// Rows that cannot be inserted or deleted leave the settings as they were.
TEST(PageSubtotals, SheetUnderAnotherPasswordKeepsItsLayout)
{
    for (bool present : {false, true}) {
        Table t;
        grow(t, 1);
        if (present) tables::AddPageSubtotals(t.w.cx);
        workbook::unprotectSheet(t.sheet());
        t.sheet().Protect("other");
        if (present)
            tables::RemovePageSubtotals(t.w.cx);
        else
            tables::AddPageSubtotals(t.w.cx);
        EXPECT_EQ(t.subtotals(), present);
        EXPECT_EQ(t.a1(), present ? 60 : 58);
        EXPECT_EQ(t.r1c1("F" + std::to_string(t.a1())),
                  present ? "=SUM(R[-52]C:R[-1]C)/2" : "=SUM(R[-50]C:R[-1]C)");
        EXPECT_EQ(t.printArea(), present ? "$A$8:$I$60" : "$A$8:$I$58");
        EXPECT_TRUE(t.w.protection("现金").isProtected());
    }
}

TEST(AllPageSubtotals, TreatEveryTableInUse)
{
    projtest::World w;
    w.open();
    const auto list = templates::projectTables();
    std::vector<std::string> inUse, notInUse;
    for (const auto& e : list.entries)
        if (e.paged()) (e.inUse ? inUse : notInUse).emplace_back(e.tab);
    ASSERT_FALSE(inUse.empty());
    ASSERT_FALSE(notInUse.empty());
    auto k = [&](const std::string& tab) {
        int row = 0;
        list.find(tab, &row);
        const Variant v = w.value("cs", "K" + std::to_string(row));
        return v.isBoolean() && v.boolean();
    };

    w.app.setCalculation(xl::CalculationManual);
    tables::AddAllPageSubtotals(w.cx);
    EXPECT_EQ(w.app.Calculation(), xl::CalculationAutomatic);
    for (const auto& tab : inUse) {
        EXPECT_TRUE(k(tab)) << tab;
        EXPECT_EQ(office::vb::CLng(w.value(tab, "A1")), 34) << tab;
    }
    EXPECT_FALSE(k(notInUse.front())) << notInUse.front();
    EXPECT_TRUE(w.ui.shown().empty());

    tables::RemoveAllPageSubtotals(w.cx);
    for (const auto& tab : inUse) {
        EXPECT_FALSE(k(tab)) << tab;
        EXPECT_EQ(office::vb::CLng(w.value(tab, "A1")), 33) << tab;
    }
}

} // namespace
