// A table made by Form17 under the page, row and subtotal commands, and the template check after each.

#include "support/project_world.h"

#include "office/automation/vb.h"
#include "tables/custom_table.h"
#include "tables/pages.h"
#include "tables/rows.h"
#include "tables/subtotals.h"
#include "templates/catalogue.h"
#include "templates/check.h"
#include "workbook/registry.h"

#include <string>
#include <vector>

namespace {

using office::Variant;
using projtest::Guard;
using projtest::World;
namespace calc = office::calc;
namespace xl = office::xl;
namespace vb = office::vb;

constexpr const char* kName = "自定义表";

// A project whose first table in use from row 14 on has the default user table (8 columns, labels
// over A:B, sums in C, D and E) right before it; the new table is active.
struct UserTable
{
    World w;
    long row = 0; // its row in "参数" and "cs"

    UserTable()
    {
        w.open();
        const auto list = templates::projectTables();
        std::string before;
        for (std::size_t i = 0; i < list.entries.size() && before.empty(); ++i)
            if (list.rowOf(i) >= templates::band::kFirstUserRow && list.entries[i].inUse)
                before = std::string(list.entries[i].tab);
        EXPECT_TRUE(tables::BuildCustomTable(w.cx, {kName, 'H', 'B', "CDE", before}));
        row = workbook::FindTableRow(w.cx, kName);
        w.select(kName, "C8");
    }

    xl::Worksheet sheet() { return w.sheet(kName); }
    Variant value(const std::string& cell)
    {
        w.app.Calculate();
        return w.value(kName, cell);
    }
    double number(const std::string& cell) { return vb::CDbl(value(cell)); }
    Variant setting(const char* column)
    {
        w.app.Calculate();
        return w.value("cs", column + std::to_string(row));
    }
    std::string r1c1(const std::string& cell) { return vb::CStr(sheet().Range(cell).FormulaR1C1()); }
    std::string printArea() { return vb::CStr(sheet().PageSetup().PrintArea()); }
    void put(const std::string& cell, const Variant& v) { w.poke(kName, cell, v); }

    std::vector<std::string> check()
    {
        w.app.Calculate();
        w.select("参数");
        auto book = w.app.ActiveWorkbook();
        const auto& wb = dynamic_cast<office::excel::Workbook&>(*book.object()).model();
        auto faults = templates::checkProjectWorkbook(
            wb, [&wb](const calc::Sheet& s, calc::CellPos p) -> std::optional<templates::FormulaText> {
                const auto* c = s.cell(p);
                if (!c || !c->hasFormula()) return std::nullopt;
                return templates::FormulaText{calc::formulaText(wb, s, p, calc::Notation::R1C1),
                                              calc::Notation::R1C1};
            });
        w.select(kName, "C8");
        return faults;
    }
};

TEST(UserDefinedTable, TakesPagesAndGivesThemBack)
{
    UserTable t;
    t.w.ui.answerInputBox("2");
    tables::AddPages(t.w.cx);
    EXPECT_EQ(t.number("A1"), 86);
    EXPECT_EQ(t.number("B1"), 3);
    EXPECT_EQ(vb::CLng(t.setting("I")), 3);
    EXPECT_EQ(t.printArea(), "$A$8:$H$86");
    EXPECT_EQ(vb::CStr(t.value("A59")), "小      计");
    EXPECT_EQ(vb::CStr(t.value("A85")), "小      计");
    EXPECT_EQ(vb::CStr(t.value("A86")), "合      计");
    for (const char* c : {"C", "D", "E"})
        EXPECT_EQ(t.r1c1(std::string(c) + "86"), "=SUM(R[-78]C:R[-1]C)/2") << c;
    EXPECT_EQ(projtest::guardOf(t.w.protection(kName)), Guard::Options);
    EXPECT_EQ(t.check(), std::vector<std::string>{});

    // The table after it starts its pages after this one's three.
    EXPECT_EQ(vb::CDbl(t.w.value("cs", "S" + std::to_string(t.row + 1))), vb::CDbl(t.setting("S")) + 3);

    t.w.ui.answerInputBox("1");
    tables::DeletePages(t.w.cx);
    EXPECT_EQ(t.number("A1"), 60);
    EXPECT_EQ(vb::CLng(t.setting("I")), 2);
    EXPECT_EQ(t.printArea(), "$A$8:$H$60");
    EXPECT_EQ(t.check(), std::vector<std::string>{});
}

TEST(UserDefinedTable, OnePageAddedMovesTheTotalRowTo60)
{
    UserTable t;
    EXPECT_TRUE(tables::AddPage(t.w.cx));
    EXPECT_EQ(t.number("A1"), 60);
    EXPECT_EQ(t.number("R1"), 58);
    EXPECT_EQ(t.printArea(), "$A$8:$H$60");
}

TEST(UserDefinedTable, TakesAndGivesBackRows)
{
    UserTable t;
    t.put("C9", 100.0);
    t.put("C10", 5.0);
    t.w.select(kName, "C9");
    tables::InsertTableRow(t.w.cx);
    EXPECT_EQ(t.value("C9"), Variant());
    EXPECT_EQ(t.value("C10"), Variant(100.0));
    EXPECT_EQ(t.value("C11"), Variant(5.0));
    // The row commands work in the 25-row layout and protect with the password alone.
    EXPECT_FALSE(vb::CBool(t.setting("K")));
    EXPECT_EQ(t.number("A1"), 33);
    EXPECT_EQ(t.number("C33"), 105);
    EXPECT_EQ(projtest::guardOf(t.w.protection(kName)), Guard::PasswordOnly);
    workbook::protectSheet(t.sheet());
    EXPECT_EQ(t.check(), std::vector<std::string>{});

    t.w.select(kName, "C9");
    tables::DeleteTableRow(t.w.cx);
    EXPECT_EQ(t.value("C9"), Variant(100.0));
    EXPECT_EQ(t.value("C10"), Variant(5.0));
    workbook::protectSheet(t.sheet());
    EXPECT_EQ(t.check(), std::vector<std::string>{});
}

TEST(UserDefinedTable, SubtotalsComeOffAndBackOn)
{
    UserTable t;
    t.put("D8", 7.0);
    tables::RemovePageSubtotals(t.w.cx);
    EXPECT_FALSE(vb::CBool(t.setting("K")));
    EXPECT_EQ(t.number("A1"), 33);
    EXPECT_EQ(t.check(), std::vector<std::string>{});
    tables::AddPageSubtotals(t.w.cx);
    EXPECT_TRUE(vb::CBool(t.setting("K")));
    EXPECT_EQ(t.number("A1"), 34);
    EXPECT_EQ(t.number("D33"), 7);
    EXPECT_EQ(t.check(), std::vector<std::string>{});
}

} // namespace
