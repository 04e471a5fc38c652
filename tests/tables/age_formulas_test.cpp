#include "support/project_world.h"

#include "forms/constants.h"
#include "tables/age_formulas.h"

#include <map>
#include <string>
#include <vector>

namespace {

using office::Variant;
using projtest::Guard;
using projtest::World;

constexpr const char* kBaseDate = "2024-6-20";

void fill(World& w, const std::string& sheet, const std::map<std::string, Variant>& cells)
{
    auto ws = w.sheet(sheet);
    const bool wasProtected = ws.ProtectContents();
    if (wasProtected) workbook::unprotectSheet(ws);
    for (const auto& [cell, v] : cells)
        ws.Range(cell).setValue(v);
    if (wasProtected) workbook::protectSheet(ws);
}

// A table not in use when the project opens is hidden.
void show(World& w, const std::string& sheet)
{
    workbook::unprotectWorkbook(w.app.ActiveWorkbook());
    w.sheet(sheet).setVisible(true);
    workbook::protectWorkbook(w.app.ActiveWorkbook());
}

std::string formulaR1C1(World& w, const std::string& sheet, const std::string& cell)
{
    return office::vb::CStr(w.sheet(sheet).Range(cell).FormulaR1C1());
}

// ---- aging: 应收账款, E 账龄 with its date in D ----

TEST(WriteAgingFormulas, AgeInYearsAndMonthsByDays360)
{
    World w;
    w.open();
    w.poke("参数", "H6", kBaseDate);
    struct Row
    {
        const char* what;
        Variant date;
        Variant age;
    };
    const std::vector<Row> rows{
        {"20 days", "2024-5-30", ""},
        {"45 days", "2024-5-5", "1月"},
        {"360 days", "2023-6-20", "1年"},
        {"400 days", "2023-5-10", "1年1月"},
        {"a date of 0", 0, ""},
        {"no date", Variant(), ""},
        {"after the base date", "2024-8-1", ""},
        {"26 months", "2022-4-20", "2年2月"},
    };
    std::map<std::string, Variant> cells;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string r = std::to_string(8 + i);
        cells["B" + r] = std::string("单位") + r;
        cells["D" + r] = rows[i].date;
    }
    fill(w, "应收账款", cells);
    w.select("应收账款", "C9");

    tables::WriteAgingFormulas(w.cx);

    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(w.value("应收账款", "E" + std::to_string(8 + i)), rows[i].age) << rows[i].what;
    EXPECT_EQ(
        formulaR1C1(w, "应收账款", "E8"),
        "=IF(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/30<12,IF(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/"
        "30<1,\"\",CONCATENATE(INT(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/30),\"月\")),CONCATENATE("
        "CONCATENATE(INT(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!R6C8))/30/12),\"年\"),IF(MOD(IF(RC[-1]=0,0,"
        "DAYS360(RC[-1],参数!R6C8))/30,12)<1,\"\",CONCATENATE(INT(MOD(IF(RC[-1]=0,0,DAYS360(RC[-1],参数!"
        "R6C8))/30,12)),\"月\"))))");
    EXPECT_EQ(projtest::guardOf(w.protection("应收账款")), Guard::Options);
    EXPECT_TRUE(w.ui.shown().empty());
}

TEST(WriteAgingFormulas, OnlyUsedRowsTakeTheFormula)
{
    World w;
    w.open();
    fill(w, "应收账款", {{"B8", "甲"}, {"E9", "手填"}, {"A10", 3}, {"C12", "丙"}});
    w.select("应收账款", "B8");
    tables::WriteAgingFormulas(w.cx);
    EXPECT_FALSE(formulaR1C1(w, "应收账款", "E8").empty());
    EXPECT_EQ(w.value("应收账款", "E9"), Variant("手填"));
    EXPECT_FALSE(formulaR1C1(w, "应收账款", "E10").empty());
    EXPECT_TRUE(formulaR1C1(w, "应收账款", "E11").empty());
    EXPECT_FALSE(formulaR1C1(w, "应收账款", "E12").empty());
}

TEST(WriteAgingFormulas, NoAgingColumnWritesNothingButProtects)
{
    World w;
    w.open();
    w.poke("cs", "AV17", "");
    fill(w, "应收账款", {{"B8", "甲"}, {"D8", "2020-1-1"}});
    workbook::unprotectSheet(w.sheet("应收账款"));
    w.select("应收账款", "B8");
    tables::WriteAgingFormulas(w.cx);
    EXPECT_TRUE(formulaR1C1(w, "应收账款", "E8").empty());
    EXPECT_EQ(projtest::guardOf(w.protection("应收账款")), Guard::Options);
}

// ---- newness rate ----

TEST(WriteNewnessRateFormulas, RateByTheAgeLifeMethod)
{
    // 机器设备: M 成新率% from H 购置日期 and the life in P 备注.
    World w;
    w.open();
    w.poke("参数", "H6", kBaseDate);
    fill(w, "机器设备",
         {{"B8", "甲"},
          {"H8", "2014-8-12"},
          {"P8", 20}, // 3600 days back, life 20
          {"B9", "乙"},
          {"H9", "2014-8-12"},
          {"P9", 0}, // no life
          {"B10", "丙"},
          {"P10", 20}, // no date
          {"B11", "丁"},
          {"H11", "2004-10-3"},
          {"P11", 10},   // 7200 days back, life 10
          {"C12", "戊"}, // used: gets the formula
          {"B14", "己"},
          {"H14", "2014-8-12"},
          {"P14", 20}, // after the empty row 13
          {"B15", "庚"}});
    w.select("机器设备", "B8");
    tables::WriteNewnessRateFormulas(w.cx);

    EXPECT_EQ(w.value("机器设备", "M8"), Variant(50.0));
    EXPECT_EQ(w.value("机器设备", "M9"), Variant(0.0));
    EXPECT_EQ(w.value("机器设备", "M10"), Variant(0.0));
    EXPECT_EQ(w.value("机器设备", "M11"), Variant(-100.0));
    EXPECT_FALSE(formulaR1C1(w, "机器设备", "M12").empty());
    EXPECT_TRUE(formulaR1C1(w, "机器设备", "M14").empty()) << "the scan stops at the first unused row";
    EXPECT_TRUE(formulaR1C1(w, "机器设备", "M15").empty());
    EXPECT_EQ(projtest::guardOf(w.protection("机器设备")), Guard::Options);
    EXPECT_TRUE(w.ui.shown().empty());
}

TEST(WriteNewnessRateFormulas, EachTableGetsItsVariant)
{
    const std::string buildings =
        "=IF(AND(RC[-7]<>0,RC[4]<>0),ROUND((RC[4]-(VALUE(参数!R6C8)-VALUE(RC[-7]))/360)/RC[4]*100,2),0)";
    const std::string machines =
        "=IF(AND(RC[-5]<>0,RC[3]<>0),ROUND((RC[3]-(VALUE(参数!R6C8)-VALUE(RC[-5]))/360)/RC[3]*100,2),0)";
    struct Case
    {
        std::string sheet, column, formula;
    };
    const std::vector<Case> cases{
        {"房屋建筑物", "L", buildings},
        {"成本-投资性房地产", "L", buildings},
        {"构筑物", "M",
         "=IF(AND(RC[-8]<>0,RC[4]<>0),ROUND((RC[4]-(VALUE(参数!R6C8)-VALUE(RC[-8]))/360)/RC[4]*100,2),0)"},
        {"管道沟槽", "K",
         "=IF(AND(RC[-4]<>0,RC[3]<>0),ROUND((RC[3]-(VALUE(参数!R6C8)-VALUE(RC[-4]))/360)/RC[3]*100,2),0)"},
        {"机器设备", "M", machines},
        {"电子设备", "M", machines},
        {"车辆", "M",
         "=IF(AND(RC[-6]<>0,RC[3]<>0),ROUND((RC[3]-(VALUE(参数!R6C8)-VALUE(RC[-6]))/360)/RC[3]*100,2),0)"},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        show(w, c.sheet);
        fill(w, c.sheet, {{"B8", "甲"}});
        w.select(c.sheet, "B8");
        tables::WriteNewnessRateFormulas(w.cx);
        EXPECT_EQ(formulaR1C1(w, c.sheet, c.column + "8"), c.formula) << c.sheet;
        EXPECT_EQ(w.value(c.sheet, c.column + "8"), Variant(0.0)) << c.sheet << ": no date, no life";
    }
}

TEST(WriteNewnessRateFormulas, NoticeOnATableThatTakesNone)
{
    struct Case
    {
        const char* what;
        std::string sheet;
    };
    const std::vector<Case> cases{
        {"AR FALSE", "应收账款"},
        {"in-progress equipment, AQ a value column", "在建（设备）"},
        {"not listed", "参数"},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        fill(w, c.sheet, {{"B8", "甲"}});
        workbook::unprotectSheet(w.sheet(c.sheet));
        w.select(c.sheet, "B8");
        w.okTo();
        tables::WriteNewnessRateFormulas(w.cx);
        ASSERT_EQ(w.ui.shown().size(), 1u) << c.what;
        EXPECT_EQ(w.ui.shown()[0].text, tables::kNewnessNotice) << c.what;
        EXPECT_EQ(w.ui.shown()[0].title, "提示") << c.what;
        EXPECT_EQ(w.ui.shown()[0].style, forms::vbOKOnly) << c.what;
        EXPECT_EQ(projtest::guardOf(w.protection(c.sheet)), Guard::Off) << c.what << ": protection untouched";
        for (const char* col : {"K", "L", "M"})
            EXPECT_TRUE(formulaR1C1(w, c.sheet, std::string(col) + "8").empty()) << c.what;
    }
}

TEST(AgeFormulas, NothingInOtherWorkbookKinds)
{
    struct Case
    {
        const char* what;
        std::string cell, kind;
    };
    const std::vector<Case> cases{
        {"income approach", "F1", "收益法"},
        {"market approach", "F1", "市场法"},
        {"letters workbook", "B1", "询证函"},
        {"no marker", "D1", "苇舟评估 "},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        w.poke("cs", c.cell, c.kind);
        fill(w, "机器设备", {{"B8", "甲"}});
        fill(w, "应收账款", {{"B8", "甲"}});
        w.select("机器设备", "B8");
        tables::WriteNewnessRateFormulas(w.cx);
        w.select("应收账款", "B8");
        tables::WriteAgingFormulas(w.cx);
        EXPECT_TRUE(w.ui.shown().empty()) << c.what;
        EXPECT_TRUE(formulaR1C1(w, "机器设备", "M8").empty()) << c.what;
        EXPECT_TRUE(formulaR1C1(w, "应收账款", "E8").empty()) << c.what;
    }
}

} // namespace
