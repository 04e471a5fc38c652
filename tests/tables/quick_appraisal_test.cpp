#include "support/project_world.h"
#include "tables/table_fixture.h"

#include "tables/form7.h"
#include "tables/pages.h"
#include "tables/quick_appraisal.h"
#include "tables/subtotals.h"
#include "workbook/registry.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using office::Variant;
using projtest::Guard;
using projtest::World;
using tables::Form7;

std::string at(const std::string& column, long row)
{
    return column + std::to_string(row);
}

long rowOf(std::string_view table)
{
    int row = 0;
    if (!templates::projectTables().find(table, &row)) throw std::logic_error("no such table");
    return row;
}

// Offered tables of the batch band, in list order, that are shown (or hidden) in a new project.
std::vector<std::string> offered(bool inUse)
{
    std::vector<std::string> out;
    const auto list = templates::projectTables();
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        const auto row = list.rowOf(i);
        if (list.entries[i].offered && row >= 9 && row <= 89 && list.entries[i].inUse == inUse)
            out.emplace_back(list.entries[i].tab);
    }
    return out;
}

// Changes a table sheet as the user would have typed into it, protection as the program leaves it.
void edit(World& w, const std::string& sheet, const std::function<void(office::xl::Worksheet&)>& change)
{
    auto ws = w.sheet(sheet);
    workbook::unprotectSheet(ws);
    change(ws);
    workbook::protectSheet(ws);
}

void show(World& w, const std::string& sheet)
{
    workbook::unprotectWorkbook(w.app.ActiveWorkbook());
    w.sheet(sheet).setVisible(office::xl::SheetVisible);
    workbook::protectWorkbook(w.app.ActiveWorkbook());
}

// Book values 100 + row in column `book` of rows 8, 20 and 32 (the last data row of one page).
void fillBook(World& w, const std::string& sheet, const std::string& book)
{
    edit(w, sheet, [&](auto& ws) {
        for (long r : {8L, 20L, 32L})
            ws.Range(at(book, r)).setValue(100.0 + r);
    });
}

bool prefilled(World& w, const std::string& sheet, const std::string& target)
{
    return w.value(sheet, at(target, 20)) == Variant(120.0);
}

// An ordinary table's book and appraised columns, as its settings give them.
struct Columns
{
    std::string book, appraised;
};

Columns columnsOf(World& w, const std::string& table)
{
    auto cs = w.sheet("cs");
    return {office::vb::CStr(cs.Range(at("V", rowOf(table))).Value()),
            office::vb::CStr(cs.Range(at("W", rowOf(table))).Value())};
}

// An ordinary table with book values in rows 8, 20 and 32.
Columns withBookValues(World& w, const std::string& table)
{
    const auto c = columnsOf(w, table);
    fillBook(w, table, c.book);
    return c;
}

TEST(PrefillAppraisedValues, CopiesBookValuesByTheTablesLayout)
{
    using Pairs = std::vector<std::pair<std::string, std::string>>; // appraised ← book
    struct Case
    {
        std::string table;
        Pairs pairs;
    };
    const std::vector<Case> cases{
        {"现金", {{"G", "F"}}},
        {"原材料", {{"H", "F"}, {"I", "G"}}},
        {"在建（设备）", {{"M", "I"}, {"L", "H"}, {"K", "G"}}},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        show(w, c.table);
        edit(w, c.table, [&](auto& ws) {
            for (const auto& [target, book] : c.pairs) {
                ws.Range(at(book, 8)).setValue(1.5);
                ws.Range(at(target, 9)).setValue("旧值"); // its book cell is empty
                ws.Range(at(book, 10)).setFormula("=2+3");
                ws.Range(at(book, 32)).setValue("末行");
            }
        });
        w.app.Calculate();
        w.select(c.table);
        tables::PrefillAppraisedValues(w.cx);
        for (const auto& [target, book] : c.pairs) {
            const std::string what = c.table + " " + target + "←" + book;
            EXPECT_EQ(w.value(c.table, at(target, 8)), Variant(1.5)) << what;
            EXPECT_EQ(w.value(c.table, at(target, 9)), Variant()) << what;
            EXPECT_EQ(w.value(c.table, at(target, 10)), Variant(5.0)) << what;
            EXPECT_FALSE(w.sheet(c.table).Range(at(target, 10)).HasFormula().boolean()) << what;
            EXPECT_EQ(w.value(c.table, at(target, 32)), Variant("末行")) << what;
            EXPECT_EQ(w.value(c.table, at(book, 8)), Variant(1.5)) << what; // the books stay
        }
        EXPECT_EQ(projtest::guardOf(w.protection(c.table)), Guard::Options) << c.table;
    }
}

TEST(PrefillAppraisedValues, LeavesTheTotalRowAndLockedCells)
{
    World w;
    w.open();
    const auto formula = w.sheet("现金").Range("G33").Formula();
    fillBook(w, "现金", "F");
    edit(w, "现金", [](auto& ws) { ws.Range("F33").setValue(9.0); }); // R1 reaches row 33 only by hand
    w.select("现金");
    tables::PrefillAppraisedValues(w.cx);
    EXPECT_TRUE(prefilled(w, "现金", "G"));
    EXPECT_EQ(w.sheet("现金").Range("G33").Formula(), formula);
}

// Page subtotal rows 7 + 26·p hold SUM formulas over their page: a prefill that wrote values over
// them would leave every later total wrong. The fixture gives 现金 the state of a table with page
// subtotals: R1 beyond row 59, SUMs in G33 and G59, and the whole column open for input.
TEST(PrefillAppraisedValues, KeepsThePageSubtotalsWhileTheTableHasThem)
{
    struct Case
    {
        const char* what;
        Variant k;
        bool subtotalsKept;
    };
    const std::vector<Case> cases{
        {"with page subtotals", true, true},
        {"without page subtotals", false, false},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        w.poke("cs", at("K", rowOf("现金")), c.k);
        edit(w, "现金", [](auto& ws) {
            ws.Range("R1").setValue(60.0);
            ws.Range("G8:G60").setLocked(false);
            for (long r = 8; r <= 60; ++r)
                ws.Range(at("F", r)).setValue(static_cast<double>(r));
            ws.Range("G33").setFormula("=SUM(G8:G32)");
            ws.Range("G59").setFormula("=SUM(G34:G58)");
        });
        w.select("现金");
        tables::PrefillAppraisedValues(w.cx);
        auto ws = w.sheet("现金");
        EXPECT_EQ(ws.Range("G33").HasFormula().boolean(), c.subtotalsKept) << c.what;
        EXPECT_EQ(ws.Range("G59").HasFormula().boolean(), c.subtotalsKept) << c.what;
        for (long r : {8L, 32L, 34L, 58L, 60L})
            EXPECT_EQ(ws.Range(at("G", r)).Value(), Variant(static_cast<double>(r)))
                << c.what << " row " << r;
        EXPECT_EQ(ws.Range("G61").Value(), Variant()) << c.what;
    }
}

// Three pages closed by subtotal rows as the paging commands make them (their cells locked, so the
// protection set before the copying guards them as well): subtotals and total keep adding up the
// prefilled values.
TEST(PrefillAppraisedValues, KeepsTheSubtotalsThatThePagingCommandsAdded)
{
    tabletest::Table t("现金");
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(tables::AddPage(t.w.cx));
    for (long r : {8L, 32L, 40L, 57L, 60L, 82L})
        t.put(at("F", r), static_cast<double>(r));
    tables::AddPageSubtotals(t.w.cx);
    ASSERT_EQ(t.number("R1"), 84);
    const std::vector<long> subtotalRows{33, 59, 85};
    std::vector<std::string> formulas;
    for (long r : subtotalRows)
        formulas.push_back(t.r1c1(at("G", r)));
    const std::string total = t.r1c1("G86");

    tables::PrefillAppraisedValues(t.w.cx);
    t.w.app.Calculate();

    for (std::size_t k = 0; k < subtotalRows.size(); ++k)
        EXPECT_EQ(t.r1c1(at("G", subtotalRows[k])), formulas[k]) << "row " << subtotalRows[k];
    EXPECT_EQ(t.r1c1("G86"), total);
    EXPECT_EQ(t.value("G8"), Variant(8.0));
    EXPECT_EQ(t.value("G84"), t.value("F84"));
    EXPECT_EQ(t.number("G33"), t.number("F33"));
    EXPECT_EQ(t.number("G86"), t.number("F86"));
}

TEST(PrefillAppraisedValues, DoesNothingOnASheetThatIsNoPagedTable)
{
    struct Case
    {
        const char* what;
        std::function<void(World&)> setUp;
        std::string sheet;
    };
    const std::vector<Case> cases{
        {"J not TRUE", [](World& w) { w.poke("cs", at("J", rowOf("现金")), false); }, "现金"},
        {"R1 empty", [](World& w) { edit(w, "现金", [](auto& ws) { ws.Range("R1").ClearContents(); }); },
         "现金"},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        fillBook(w, "现金", "F");
        c.setUp(w);
        w.select(c.sheet);
        tables::PrefillAppraisedValues(w.cx);
        EXPECT_EQ(w.value("现金", "G20"), Variant()) << c.what;
    }
}

// The dialog over a new project.
struct Dialog
{
    World w;
    Form7* form = nullptr;

    explicit Dialog(const std::function<void(World&)>& before = {})
    {
        w.open();
        if (before) before(w);
        tables::StartQuickAppraisal(w.cx);
        form = w.ui.find<Form7>();
    }
    void choose(const std::string& table)
    {
        for (int i = 0; i < form->List1.listCount(); ++i)
            if (form->List1.list(i) == table) form->List1.setSelected(i, true);
    }
};

TEST(StartQuickAppraisal, ListsTheOfferedTablesOfTheBatchBand)
{
    Dialog d([](World& w) {
        w.app.setVisible(false);
        w.poke("cs", "C90", "√"); // below the band: never offered
    });
    ASSERT_NE(d.form, nullptr);
    EXPECT_EQ(d.form->caption(), "快速评估");
    EXPECT_EQ(d.form->Command1.caption(), "确定(&Y)");
    EXPECT_EQ(d.form->Command2.caption(), "取消(&N)");
    EXPECT_EQ(d.form->Command3.caption(), "全部(&A)");
    auto expected = offered(true);
    for (const auto& name : offered(false))
        expected.push_back(name);
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> listed;
    for (int i = 0; i < d.form->List1.listCount(); ++i)
        listed.push_back(d.form->List1.list(i));
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(d.w.app.Visible().boolean());
}

TEST(StartQuickAppraisal, RefusesSilentlyOutsideAProjectWithBookValues)
{
    struct Case
    {
        const char* what;
        const char* cell;
        Variant value;
        bool opens;
    };
    const std::vector<Case> cases{
        {"no project marker", "D1", "其他", false},
        {"income approach", "F1", "收益法", false},
        {"market approach", "F1", "市场法", false},
        {"letters workbook", "B1", "询证函", true},
    };
    for (const auto& c : cases) {
        Dialog d([&](World& w) { w.poke("cs", c.cell, c.value); });
        EXPECT_EQ(d.form != nullptr, c.opens) << c.what;
        EXPECT_TRUE(d.w.ui.messages().empty()) << c.what;
    }
}

TEST(Form7, AllSelectsThenClearsAndCancelWritesNothing)
{
    Dialog d([](World& w) { w.poke("参数", "AA9", "√"); });
    const int n = d.form->List1.listCount();
    ASSERT_GT(n, 1);
    d.w.ui.click(d.form->Command3);
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE(d.form->List1.selected(i)) << i;
    d.w.ui.click(d.form->Command3);
    for (int i = 0; i < n; ++i)
        EXPECT_FALSE(d.form->List1.selected(i)) << i;
    d.w.ui.click(d.form->Command2);
    EXPECT_EQ(d.w.ui.find<Form7>(), nullptr);
    EXPECT_EQ(d.w.value("参数", "AA9"), Variant("√"));
}

TEST(Form7, OkMarksTheChosenTablesAndPrefillsThem)
{
    const auto shown = offered(true);
    ASSERT_GE(shown.size(), 3u);
    const std::string first = shown[0], second = shown[1], unchosen = shown[2];
    Dialog d([&](World& w) {
        for (const auto& t : {first, second, unchosen})
            withBookValues(w, t);
        w.poke("参数", at("AA", rowOf(unchosen)), "√"); // a mark of the last run
    });
    d.choose(first);
    d.choose(second);
    d.w.ui.click(d.form->Command1);
    auto& w = d.w;
    EXPECT_EQ(w.ui.find<Form7>(), nullptr);
    EXPECT_EQ(w.value("参数", at("AA", rowOf(first))), Variant("√"));
    EXPECT_EQ(w.value("参数", at("AA", rowOf(second))), Variant("√"));
    EXPECT_TRUE(workbook::isBlank(w.value("参数", at("AA", rowOf(unchosen)))));
    for (const auto& t : {first, second}) {
        EXPECT_TRUE(prefilled(w, t, columnsOf(w, t).appraised)) << t;
        EXPECT_EQ(projtest::guardOf(w.protection(t)), Guard::Options) << t;
    }
    EXPECT_FALSE(prefilled(w, unchosen, columnsOf(w, unchosen).appraised)) << unchosen;
    EXPECT_EQ(w.app.ActiveSheet().Name(), second);
}

TEST(Form7, OkWithNothingChosenClearsTheMarks)
{
    Dialog d([](World& w) {
        w.poke("参数", "AA9", "√");
        fillBook(w, "现金", "F");
    });
    d.w.ui.click(d.form->Command1);
    EXPECT_TRUE(workbook::isBlank(d.w.value("参数", "AA9")));
    EXPECT_EQ(d.w.value("现金", "G20"), Variant());
}

// A marked table whose sheet cannot be selected must not have whichever sheet is active prefilled
// in its place; the tables marked after it are still prefilled.
TEST(PrefillMarkedTables, PassesOverATableWhoseSheetCannotBeSelected)
{
    const std::string active = offered(true)[0];
    const std::string later = offered(true).back();
    const std::string hidden = offered(false)[0];
    ASSERT_LT(rowOf(hidden), rowOf(later));
    struct Case
    {
        const char* what;
        std::function<void(World&)> breakIt;
    };
    const std::vector<Case> cases{
        {"hidden sheet", [](World&) {}},
        {"no sheet of that name", [&](World& w) { w.poke("参数", at("B", rowOf(hidden)), "无此表"); }},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        const auto activeColumns = withBookValues(w, active);
        const auto laterColumns = withBookValues(w, later);
        w.poke("参数", at("AA", rowOf(hidden)), "√");
        w.poke("参数", at("AA", rowOf(later)), "√");
        c.breakIt(w);
        w.select(active);
        tables::PrefillMarkedTables(w.cx);
        EXPECT_FALSE(prefilled(w, active, activeColumns.appraised)) << c.what;
        EXPECT_TRUE(prefilled(w, later, laterColumns.appraised)) << c.what;
        EXPECT_EQ(w.app.ActiveSheet().Name(), later) << c.what;
    }
}

} // namespace
