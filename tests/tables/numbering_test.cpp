/*
 * Tests tables::FillSerialNumbers, which writes running serial numbers into column A of the active
 * paged table. It also tests the batch path, in which Form4, opened by ShowNumberingDialog, marks
 * the chosen tables in column AA of 参数 and NumberMarkedTables reads those marks. fill writes cells
 * under lifted protection, and layOut reshapes the shipped 应收账款 sheet so that rows past its first
 * page act as body rows. Cell A1 holds the total row that bounds each run, and "cs" column K says
 * whether subtotal rows interrupt it.
 */
#include "support/project_world.h"

#include "forms/constants.h"
#include "tables/form4.h"
#include "tables/numbering.h"

#include <map>
#include <string>
#include <vector>

namespace {

using office::Variant;
using projtest::World;

// 应收账款, row 17 of the list: B 名称 · C 内容 · D 发生日期.
constexpr const char* kTable = "应收账款";
// List row of 应收账款; its mark in 参数 column AA and its flags in "cs" use this row.
constexpr const char* kSettingsRow = "17";

// Writes cells of one sheet with its protection lifted once, and put back as it was.
void fill(World& w, const std::string& sheet, const std::map<std::string, Variant>& cells)
{
    auto ws = w.sheet(sheet);
    // Protection is lifted only if it was on, so a sheet a test left unprotected stays that way.
    const bool wasProtected = ws.ProtectContents();
    if (wasProtected) workbook::unprotectSheet(ws);
    for (const auto& [cell, v] : cells)
        ws.Range(cell).setValue(v);
    if (wasProtected) workbook::protectSheet(ws);
}

// The table as the page commands leave it: the total row in A1 and the subtotal flag in "cs".
// The rows below the shipped page (total row, spare page, model row) lose their merged labels and
// take unlocked identity cells, so that every row can stand for a body row of the added pages.
void layOut(World& w, const std::string& sheet, const char* settingsRow, long totalRow, bool subtotals)
{
    auto ws = w.sheet(sheet);
    workbook::unprotectSheet(ws);
    ws.Range("A8:IV90").UnMerge();
    ws.Range("A8:D90").setLocked(false);
    workbook::protectSheet(ws);
    fill(w, sheet, {{"A1", totalRow}});
    w.poke("cs", std::string("K") + settingsRow, subtotals);
}

// Address in column A of a row: a(34) is "A34".
std::string a(long row)
{
    return "A" + std::to_string(row);
}

TEST(FillSerialNumbers, NumbersRunOnAcrossPagesAndSkipSubtotalRows)
{
    struct Case
    {
        const char* what;
        bool subtotals;
        long totalRow;
        // Numbers are expected as doubles, as Variant(1.0).
        std::map<long, Variant> expected; // column A afterwards
    };
    // With subtotals, rows 33, 59 and 85 close each 25-row page, so numbering goes on at 26 on row
    // 34 and at 51 on row 60. Without them, row r simply gets r - 7, so row 59 holds 52 and row 82
    // holds 75.
    const std::vector<Case> cases{
        {"three pages with subtotals",
         true,
         86,
         {{8, 1.0},
          {32, 25.0},
          {33, "小      计"},
          {34, 26.0},
          {58, 50.0},
          {59, "小      计"},
          {60, 51.0},
          {84, 75.0},
          {85, "小      计"},
          {86, "合      计"}}},
        {"three pages without subtotals",
         false,
         83,
         {{8, 1.0}, {32, 25.0}, {33, 26.0}, {59, 52.0}, {82, 75.0}, {83, "合      计"}, {85, "x"}}},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        layOut(w, kTable, kSettingsRow, c.totalRow, c.subtotals);
        std::map<std::string, Variant> cells;
        // Each body row above the total gets an "x" in A and a name in B, so each row is used and
        // its x must be replaced by a number.
        for (long r = 8; r < c.totalRow; ++r) {
            cells[a(r)] = "x";
            cells["B" + std::to_string(r)] = "单位" + std::to_string(r);
        }
        for (long r : {33L, 59L, 85L})
            if (c.subtotals) cells[a(r)] = "小      计"; // skipped even with a value in B
        cells[a(c.totalRow)] = "合      计";
        // try_emplace keeps an existing entry: with the total at 86, row 85 already holds a
        // subtotal and keeps it.
        cells.try_emplace(a(85), "x"); // below a total row of 83: untouched
        fill(w, kTable, cells);
        w.select(kTable, "C10");

        tables::FillSerialNumbers(w.cx);

        for (const auto& [row, v] : c.expected)
            EXPECT_EQ(w.value(kTable, a(row)), v) << c.what << ", row " << row;
        EXPECT_TRUE(w.ui.shown().empty()) << c.what;
    }
}

TEST(FillSerialNumbers, WhichRowsCountAsUsed)
{
    World w;
    w.open();
    // Total row 33 without subtotals makes one page, with body rows 8 to 32.
    layOut(w, kTable, kSettingsRow, 33, false);
    fill(w, kTable,
         {{"B8", "甲"},
          {"B9", "乙"},
          {"A10", 7},
          {"A11", "x"},
          {"C11", ""},
          {"B12", "丙"},
          {"D13", "2024-1-1"},
          {"C14", 0},
          {"A15", "x"},
          {"B15", " "},
          {"A32", "x"},
          {"A33", "合      计"}});
    w.select(kTable, "B8");
    tables::FillSerialNumbers(w.cx);
    // A row counts when B, C or D holds anything but empty text. Used rows are numbered in order,
    // 8→1, 9→2, then 12→3 through 15→6. Column A of unused rows such as 10 and 32 is cleared.
    const std::vector<std::pair<long, Variant>> expected{
        {8, 1.0},        {9, 2.0},           {10, Variant()}, // a value in A alone is no use
        {11, Variant()},                                      // nor the empty text
        {12, 3.0},       {13, 4.0},                           // a date in D counts
        {14, 5.0},                                            // so does 0
        {15, 6.0},                                            // and a blank
        {32, Variant()}, {33, "合      计"},
    };
    for (const auto& [row, v] : expected)
        EXPECT_EQ(w.value(kTable, a(row)), v) << "row " << row;
}

TEST(FillSerialNumbers, TotalRowBoundsTheRun)
{
    struct Case
    {
        const char* what;
        Variant a1;
        std::vector<std::pair<long, Variant>> expected;
    };
    // The run covers rows from 8 up to, but not including, the row in A1. So A1 empty or 8 numbers
    // nothing, and 9 numbers only row 8, leaving the x on the total row.
    const std::vector<Case> cases{
        {"A1 empty", Variant(), {{8, "x"}, {9, "x"}}},
        {"A1 8", 8, {{8, "x"}, {9, "x"}}},
        {"A1 9", 9, {{8, 1.0}, {9, "x"}}},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        fill(w, kTable, {{"A1", c.a1}, {"A8", "x"}, {"B8", "甲"}, {"A9", "x"}, {"B9", "乙"}});
        w.select(kTable, "B8");
        tables::FillSerialNumbers(w.cx);
        for (const auto& [row, v] : c.expected)
            EXPECT_EQ(w.value(kTable, a(row)), v) << c.what << ", row " << row;
    }
}

TEST(FillSerialNumbers, RefusedOffAPagedTableOrProject)
{
    struct Case
    {
        const char* what;
        std::string sheet;
        std::map<std::string, Variant> kind; // cells of "cs" row 1
        bool numbers;
    };
    // A summary sheet, a sheet outside the list, a letters workbook and a missing marker keep A9's
    // x. An income-approach workbook still numbers.
    const std::vector<Case> cases{
        {"summary sheet (J FALSE)", "汇总表", {}, false},
        {"a sheet the list does not name", "草稿", {}, false},
        {"letters workbook", kTable, {{"B1", "询证函"}}, false},
        {"no marker", kTable, {{"D1", "苇舟"}}, false},
        // the toolbar's numbering does not look at the approach
        {"income approach", kTable, {{"F1", "收益法"}}, true},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        // Workbook protection is lifted so 草稿 can be inserted, giving a sheet that the table list
        // does not name.
        if (c.sheet == "草稿") {
            workbook::unprotectWorkbook(w.app.ActiveWorkbook());
            w.app.ActiveWorkbook().Worksheets().Add().setName(c.sheet);
            workbook::protectWorkbook(w.app.ActiveWorkbook());
        }
        for (const auto& [cell, v] : c.kind)
            w.poke("cs", cell, v);
        // unprotected, as the user may leave a sheet, so that only the command's own test refuses
        workbook::unprotectSheet(w.sheet(c.sheet));
        // A1 of 20 puts row 9 inside the run, so only a refusal can keep the x.
        fill(w, c.sheet, {{"A1", 20}, {"A9", "x"}, {"B9", "甲"}});
        w.select(c.sheet, "B9");
        tables::FillSerialNumbers(w.cx);
        EXPECT_EQ(w.value(c.sheet, "A9"), c.numbers ? Variant(1.0) : Variant("x")) << c.what;
        EXPECT_TRUE(w.ui.shown().empty()) << c.what;
    }
}

// ---- Form4 and the batch run ----

tables::Form4& openChooser(World& w)
{
    tables::ShowNumberingDialog(w.cx);
    auto* form = w.ui.find<tables::Form4>();
    if (!form) throw std::runtime_error("Form4 not open");
    return *form;
}

TEST(Form4, OffersTheTablesMarkedInSettingsColumnC)
{
    World w;
    w.open();
    // Clearing "cs" C20 takes row 20's table out of the offer.
    w.poke("cs", "C20", "");
    auto& form = openChooser(w);
    EXPECT_EQ(form.caption(), "填充序号");
    // The last list row checked is "cs" B3 minus 3; the count of "√" marks in column C from row 9
    // to there must match the number of entries in the list.
    const long last = static_cast<long>(w.value("cs", "B3").number()) - 3;
    long offered = 0;
    for (long r = 9; r <= last; ++r)
        if (w.value("cs", "C" + std::to_string(r)) == Variant("√")) ++offered;
    EXPECT_EQ(form.List1.listCount(), offered);
    EXPECT_EQ(form.List1.list(0), office::vb::CStr(w.value("参数", "B9")));
    EXPECT_EQ(form.List1.indexOf(office::vb::CStr(w.value("参数", "B20"))), -1);
    EXPECT_NE(form.List1.indexOf(kTable), -1);

    // Command2 toggles: the first click selects every entry, the second clears them all.
    w.ui.click(form.Command2);
    EXPECT_EQ(form.List1.selCount(), form.List1.listCount());
    w.ui.click(form.Command2);
    EXPECT_EQ(form.List1.selCount(), 0);
}

TEST(Form4, OkMarksTheChosenTablesAndNumbersThem)
{
    World w;
    w.open();
    // A stale mark on an unchosen row must be cleared by OK, so the marks reflect only this
    // choice.
    w.poke("参数", "AA30", "√"); // left from an earlier run
    // Row 8 of 应收账款 stays empty, so its numbering starts at 1 on row 9.
    fill(w, kTable, {{"B9", "甲"}, {"B10", "乙"}});
    fill(w, "预付账款", {{"B8", "丙"}});
    fill(w, "其他应收款", {{"B8", "丁"}});
    auto& form = openChooser(w);
    w.ui.select(form.List1, std::string(kTable));
    w.ui.select(form.List1, std::string("预付账款"));
    w.ui.click(form.Command1);

    EXPECT_EQ(w.value(kTable, "A9"), Variant(1.0));
    EXPECT_EQ(w.value(kTable, "A10"), Variant(2.0));
    EXPECT_EQ(w.value("预付账款", "A8"), Variant(1.0));
    EXPECT_TRUE(w.value("其他应收款", "A8").isEmpty());
    // Chosen tables are marked in 参数 column AA on their list rows, 17 and 18.
    EXPECT_EQ(w.value("参数", "AA17"), Variant("√"));
    EXPECT_EQ(w.value("参数", "AA18"), Variant("√"));
    EXPECT_TRUE(office::vb::CStr(w.value("参数", "AA30")).empty());
    // The last table numbered is left active, and the form is closed.
    EXPECT_EQ(w.app.ActiveSheet().Name(), "预付账款");
    EXPECT_EQ(w.ui.find<tables::Form4>(), nullptr);
}

TEST(Form4, OkWithNothingChosenClearsTheMarks)
{
    World w;
    w.open();
    w.poke("参数", "AA17", "√");
    fill(w, kTable, {{"B9", "甲"}});
    auto& form = openChooser(w);
    // OK with nothing selected clears the earlier mark and numbers nothing, even in a table with a
    // used row.
    w.ui.click(form.Command1);
    EXPECT_TRUE(office::vb::CStr(w.value("参数", "AA17")).empty());
    EXPECT_TRUE(w.value(kTable, "A9").isEmpty());
}

TEST(NumberMarkedTables, HiddenMarkedTableEndsTheRun)
{
    World w;
    w.open();
    fill(w, kTable, {{"B8", "甲"}});
    fill(w, "预付账款", {{"B8", "乙"}});
    w.poke("参数", "AA17", "√");
    w.poke("参数", "AA18", "√");
    workbook::unprotectWorkbook(w.app.ActiveWorkbook());
    // Hiding a sheet needs workbook protection off. The hidden first mark ends the run, so the
    // visible second marked table is not numbered either.
    w.sheet(kTable).setVisible(false);
    workbook::protectWorkbook(w.app.ActiveWorkbook());
    tables::NumberMarkedTables(w.cx);
    EXPECT_TRUE(w.value(kTable, "A8").isEmpty());
    EXPECT_TRUE(w.value("预付账款", "A8").isEmpty());
}

TEST(NumberMarkedTables, NothingInLettersOrApproachWorkbooks)
{
    struct Case
    {
        const char* what;
        std::string cell, kind;
        bool chooserOpens;
    };
    // A letters workbook still opens the chooser, yet nothing gets numbered there. Approach
    // workbooks and a missing marker do not open it. Unlike FillSerialNumbers on a single table,
    // this path numbers nothing in an income-approach workbook.
    const std::vector<Case> cases{
        {"letters workbook", "B1", "询证函", true},
        {"income approach", "F1", "收益法", false},
        {"market approach", "F1", "市场法", false},
        {"no marker", "D1", "", false},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        fill(w, kTable, {{"B8", "甲"}});
        w.poke("cs", c.cell, c.kind);
        tables::ShowNumberingDialog(w.cx);
        auto* form = w.ui.find<tables::Form4>();
        EXPECT_EQ(form != nullptr, c.chooserOpens) << c.what;
        if (form) {
            w.ui.select(form->List1, std::string(kTable));
            w.ui.click(form->Command1);
        }
        // The mark is set by hand, so the direct NumberMarkedTables call has a table to work on in
        // every case.
        w.poke("参数", "AA17", "√");
        tables::NumberMarkedTables(w.cx);
        EXPECT_TRUE(w.value(kTable, "A8").isEmpty()) << c.what;
        EXPECT_TRUE(w.ui.messages().empty()) << c.what;
    }
}

} // namespace
