// Every template as built: the check passes, the kind cells, the settings rows, the unlocked
// cells the commands write into while sheets are protected, and the check's own power to find
// a broken table.
#include "fixture.h"
#include "office/automation/error.h"
#include "office/calc/cell_edits.h"
#include "templates/catalogue.h"
#include "templates/save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace {

using namespace tpltest;

const char* const kListTemplates[] = {"评估项目表.xlt", "收益法.xlt", "市场法.xlt", "汇总项目表.xlt",
                                      "苇舟申报表.xlt"};

TEST(Templates, EveryListTemplatePassesTheCheck)
{
    for (const char* name : kListTemplates) {
        const auto problems = templates::checkProjectWorkbook(built(name), templates::textFormulaReader());
        EXPECT_TRUE(problems.empty()) << name << ": " << (problems.empty() ? "" : problems.front());
    }
}

TEST(Templates, KindCells)
{
    const struct
    {
        const char* file;
        const char *a1, *b1, *f1;
    } cases[] = {
        {"评估项目表.xlt", "国有评估", "", ""}, {"收益法.xlt", "", "", "收益法"},
        {"市场法.xlt", "", "", "市场法"},       {"汇总项目表.xlt", "汇总", "", ""},
        {"往来询证函.xlt", "", "询证函", ""},   {"苇舟申报表.xlt", "国有评估", "申报表", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto& wb = built(c.file);
        auto cell = [&](const char* a1) {
            const auto v = value(wb, "cs", a1);
            return v.isString() ? v.string() : std::string();
        };
        EXPECT_EQ(cell("A1"), c.a1);
        EXPECT_EQ(cell("B1"), c.b1);
        EXPECT_EQ(cell("D1"), "苇舟评估");
        EXPECT_EQ(cell("F1"), c.f1);
        EXPECT_EQ(cell("H1"), "");
        EXPECT_FALSE(sheet(wb, "cs").visible());
        EXPECT_TRUE(sheet(wb, "cs").protection().isProtected());
        EXPECT_FALSE(sheet(wb, "cs").protection().options().allowFormattingCells) << "the password alone";
        EXPECT_TRUE(wb.protection().structureLocked());
        EXPECT_EQ(wb.activeSheet().name(), "参数");
    }
    const auto& checklist = built("资料清单.xlt");
    EXPECT_EQ(checklist.findSheet("cs"), nullptr);
    EXPECT_EQ(templates::allTemplates().size(), 9u);
}

TEST(Templates, SettingsRowOfATable)
{
    const auto& wb = built("评估项目表.xlt");
    // Row 49: 机器设备.
    const struct
    {
        const char* a1;
        office::Variant v;
    } cells[] = {
        {"A49", 1.0},
        {"B49", "机器设备"},
        {"C49", "√"},
        {"I49", 1.0},
        {"J49", true},
        {"K49", false},
        {"L49", "P"},
        {"M49", "JKLN"},
        {"N49", true},
        {"V49", "J"},
        {"W49", "L"},
        {"AQ49", "M"},
        {"AR49", true},
        {"AA49", "N"},
        {"AR50", true},
        {"AR54", false},
        {"O17", 2.0},
        {"P17", "预收账款"},
        {"Q17", "BB,CC,DD,-FF"},
        {"AV17", "E"},
        {"AT17", "I"},
        {"S4", 1.0},
        {"R90", 0.0},
        {"R91", 0.0},
    };
    for (const auto& c : cells)
        EXPECT_EQ(value(wb, "cs", c.a1), c.v) << c.a1;
    EXPECT_TRUE(value(wb, "cs", "O49").isEmpty()) << "no extra rows: O stays empty, never 0";
    EXPECT_TRUE(value(wb, "cs", "R3").isEmpty());
    EXPECT_EQ(formula(wb, "cs", "B3"), "=ROW(参数!R91C2)");
    EXPECT_EQ(formula(wb, "cs", "T4"), "=SUM(R4C18:R91C18)");
    EXPECT_EQ(formula(wb, "cs", "R49"), "=IF(参数!RC[-12]<>0,RC[-9],0)");
    EXPECT_EQ(formula(wb, "cs", "S49"), "=SUM(R4C18:R[-1]C[-1])+1");
    EXPECT_EQ(formula(wb, "cs", "U54"),
              "=IF(COUNTA('在建（设备）'!B8:C33)>0,COUNTA('在建（设备）'!B8:C33),\"\")");
    EXPECT_EQ(formula(wb, "cs", "U4"), "=IF(SUM(U$9:U$88)>0,1,\"\")");
    EXPECT_EQ(formula(wb, "cs", "U89"), "=IF(COUNT(资产减值准备!C8:D20,资产减值准备!C22:D34)>0,1,\"\")");
    EXPECT_EQ(formula(wb, "cs", "U90"), "");
    // The first page numbers follow the tables in use: 现金 starts after the five summary sheets.
    EXPECT_EQ(value(wb, "cs", "S9"), office::Variant(6.0));
}

TEST(Templates, CellsOpenForWritesUnderProtection)
{
    const auto& wb = built("评估项目表.xlt");
    const struct
    {
        const char* sheet;
        const char* area;
        bool open;
    } cases[] = {
        {"参数", "C4:E91", true},           {"参数", "H4:H6", true},
        {"参数", "AA6:AA89", true},         {"参数", "B4:B91", false},
        {"参数", "F4:F91", false},          {"参数", "G5:G6", false},
        {"资产减值准备", "C8:D20", true},   {"资产减值准备", "G8:G20", true},
        {"资产减值准备", "C22:D34", true},  {"资产减值准备", "G22:G34", true},
        {"资产减值准备", "C21:D21", false}, {"资产减值准备", "E8:F34", false},
        {"评估分析", "A1", true},           {"评估分析", "B4:B9", true},
        {"评估分析", "D4:D9", true},        {"评估分析", "C4:C9", false},
    };
    for (const auto& c : cases) {
        const auto area = calc::parseA1(c.area).value();
        for (int r = area.row1; r <= area.row2; ++r)
            for (int col = area.col1; col <= area.col2; ++col)
                ASSERT_EQ(!locked(wb, c.sheet, calc::formatA1(calc::Range::cell(r, col))), c.open)
                    << c.sheet << "!" << calc::formatA1(calc::Range::cell(r, col));
    }
    EXPECT_TRUE(sheet(wb, "参数").merges().end() ==
                std::find_if(sheet(wb, "参数").merges().begin(), sheet(wb, "参数").merges().end(),
                             [](const calc::Range& m) {
                                 return m.intersects(calc::Range{4, 3, 91, 5});
                             }))
        << "no merged cells in C4:E91";
}

TEST(Templates, ParameterSheetAndVisibility)
{
    const auto& wb = built("评估项目表.xlt");
    EXPECT_EQ(text(wb, "参数", "G5"), "被评估单位：");
    EXPECT_EQ(text(wb, "参数", "G6"), "评估基准日：");
    int inUse = 0;
    for (const auto& e : templates::projectTables().entries)
        inUse += e.inUse;
    EXPECT_EQ(value(wb, "cs", "A3"), office::Variant(double(inUse)));
    for (const char* hidden : {"评估分析", "bg", "交易性（股票）"})
        EXPECT_FALSE(sheet(wb, hidden).visible()) << hidden;
    for (const char* shown : {"参数", "目录", "机器设备", "资产减值准备"})
        EXPECT_TRUE(sheet(wb, shown).visible()) << shown;
    EXPECT_EQ(text(wb, "分类汇总1", "A1"), office::Variant(1.0).debugString());
    EXPECT_EQ(formula(wb, "分类汇总1", "C12"), "=SUM('应收账款'!F33)-SUM(资产减值准备!C9)");
    EXPECT_EQ(formula(wb, "分类汇总1", "C38"), "=SUM(C8,C20)");
    EXPECT_EQ(formula(wb, "汇总表", "D8"), "=(分类汇总1!D8)/10000");
    EXPECT_EQ(text(wb, "分类汇总2", "B30"), "净资产");
}

TEST(Templates, ReportValuesSheet)
{
    const auto& wb = built("评估项目表.xlt");
    const auto& bg = sheet(wb, "bg");
    std::set<std::string> placeholders;
    auto add = [&](calc::CellPos p) {
        const auto v = bg.value(p);
        ASSERT_TRUE(v.isString()) << calc::formatA1(calc::Range::cell(p));
        const auto& s = v.string();
        EXPECT_TRUE(s.starts_with("【") && s.ends_with("】")) << s;
        EXPECT_EQ(s.find_first_of(" \"'"), std::string::npos) << s;
        EXPECT_TRUE(placeholders.insert(s).second) << s << " twice";
    };
    for (int r = 2; r <= 11; ++r)
        add({r, 1});
    for (int r = 2; r <= 25; ++r)
        for (int c = 18; c <= 21; ++c)
            add({r, c});
    for (int r = 2; r <= 93; ++r) {
        EXPECT_TRUE(bg.value({r, 9}).isString()) << "I" << r << ": no gap in the items";
        for (int c : {4, 5, 6, 7, 14, 15})
            add({r, c});
    }
    EXPECT_TRUE(bg.value({94, 9}).isEmpty());
    EXPECT_EQ(formula(wb, "bg", "C9"), "=参数!H5&\"资产评估报告\"");
    EXPECT_EQ(formula(wb, "bg", "AB2"), "=X3");
    EXPECT_EQ(formula(wb, "bg", "DO2"), "=AA25");
    EXPECT_EQ(formula(wb, "bg", "X3"), "=N(汇总表!C9)");
    EXPECT_EQ(text(wb, "bg", "I78"), "房屋建筑物类");
    EXPECT_EQ(formula(wb, "bg", "J78"), "=SUM('房屋建筑物'!H33,'构筑物'!I33,'管道沟槽'!H33)");
    EXPECT_FALSE(bg.visible());
}

TEST(Templates, DeclarationRepeatsTheProjectRowForRow)
{
    const auto& project = built("评估项目表.xlt");
    const auto& declaration = built("苇舟申报表.xlt");
    for (int r = 4; r <= 91; ++r) {
        for (int col : {2, 9, 10, 11, 12, 13, 15, 27}) {
            const calc::CellPos p{r, col};
            EXPECT_EQ(sheet(project, "cs").value(p), sheet(declaration, "cs").value(p))
                << calc::formatA1(calc::Range::cell(p));
        }
    }
    for (int i = 0; i < project.sheetCount(); ++i)
        EXPECT_NE(declaration.findSheet(project.sheetAt(i).name()), nullptr) << project.sheetAt(i).name();
}

TEST(Templates, SummaryProject)
{
    const auto& wb = built("汇总项目表.xlt");
    const auto& params = sheet(wb, "参数");
    calc::CellStore const& cells = params.cells();
    EXPECT_FALSE(cells.anyContent(calc::Range{100, 3, 199, 15})) << "rows 100–199 C…O are the source list";
    EXPECT_EQ(formula(wb, "参数", "Q1"),
              "=IF(H100=\"\",0,\"='\"&SUBSTITUTE(N100,\"'\",\"''\")&\"/[\"&SUBSTITUTE(O100,\"'\",\"''\")&\"]"
              "分类汇总1'!\")");
    EXPECT_EQ(formula(wb, "参数", "R100"),
              "=IF(H199=\"\",0,\"='\"&SUBSTITUTE(N199,\"'\",\"''\")&\"/[\"&SUBSTITUTE(O199,\"'\",\"''\")&\"]"
              "分类汇总2'!\")");
    EXPECT_EQ(formula(wb, "参数", "H99"), "=IF(COUNT(S100:S199)>0,\"数据源缺失\",\"\")");
    EXPECT_FALSE(locked(wb, "分类汇总-账面", "D39"));
    EXPECT_FALSE(locked(wb, "分类汇总-评估", "CY61"));
    EXPECT_TRUE(locked(wb, "分类汇总-评估", "D38"));
    EXPECT_EQ(text(wb, "分类汇总-账面", "B38"), "资产总计");
    EXPECT_EQ(formula(wb, "汇 总", "D61"), "='分类汇总-评估'!C61");
}

TEST(Templates, LettersWorkbook)
{
    const auto& wb = built("往来询证函.xlt");
    EXPECT_EQ(value(wb, "函证信息", "A3"), office::Variant(1.0));
    EXPECT_EQ(formula(wb, "函证信息", "G3"), "=COUNTIF(B4:B30003,\"√\")");
    for (const char* a1 : {"A4", "C4", "I4", "I30003"})
        EXPECT_FALSE(locked(wb, "函证信息", a1)) << a1;
    EXPECT_TRUE(locked(wb, "函证信息", "A2"));
    EXPECT_FALSE(text(wb, "询证", "A2").empty());
    EXPECT_FALSE(sheet(wb, "询证").visible());
    EXPECT_FALSE(sheet(wb, "询证").protection().isProtected());
    EXPECT_EQ(sheet(wb, "询证").rowHeight(17), 150);
    EXPECT_TRUE(sheet(wb, "往来询证函").visible());
    EXPECT_EQ(text(wb, "参数", "G5"), "被评估单位：");
}

// The check finds a table or list that no longer keeps the invariants.
TEST(TemplateCheck, FindsBrokenInvariants)
{
    using Mutation = std::function<void(calc::Workbook&)>;
    auto put = [](calc::Workbook& wb, const char* sheetName, const char* a1, office::Variant v) {
        calc::Cell cell;
        cell.value = std::move(v);
        wb.findSheet(sheetName)->cells().put(at(a1), std::move(cell));
    };
    const struct
    {
        const char* name;
        Mutation mutate;
        const char* expected;
    } cases[] = {
        {"spare row shown",
         [](calc::Workbook& wb) {
             auto& s = *wb.findSheet("车辆");
             auto p = s.rowProps(40);
             p.hidden = false;
             s.setRowProps(40, p);
         },
         "车辆: spare row 40 is visible"},
        {"page count disagrees", [&](calc::Workbook& wb) { put(wb, "现金", "B1", 2.0); },
         "现金: B1 differs from I"},
        {"gap in the list", [&](calc::Workbook& wb) { put(wb, "参数", "B30", {}); }, "参数!B30: empty"},
        {"O holds 0", [&](calc::Workbook& wb) { put(wb, "cs", "O20", 0.0); }, "应收股利: O holds 0"},
        {"letter outside the table", [&](calc::Workbook& wb) { put(wb, "cs", "W9", "Z"); },
         "现金: W = Z lies outside"},
        {"text in B of the total row", [&](calc::Workbook& wb) { put(wb, "应收账款", "B61", "x"); },
         "应收账款: B or C of row 61"},
        {"print area cut short",
         [](calc::Workbook& wb) {
             wb.findSheet("商誉")->pageSetup().printArea = {calc::Range{8, 1, 32, 8}};
         },
         "商誉: print area is $A$8:$H$32"},
        {"body cell locked",
         [](calc::Workbook& wb) {
             auto& s = *wb.findSheet("原材料");
             s.cells().setStyle(at("C20"), wb.styles().derive(s.styleAt(at("C20")),
                                                              [](calc::Style& st) { st.locked = true; }));
         },
         "原材料: C20 is locked"},
        {"in-use mark without the sheet shown", [&](calc::Workbook& wb) { put(wb, "参数", "F12", "√"); },
         "参数!B12: F and the visibility"},
        {"tables in use miscounted", [&](calc::Workbook& wb) { put(wb, "参数", "F12", "√"); },
         "cs: A3 does not count"},
    };
    for (const auto& c : cases) {
        auto wb = build("评估项目表.xlt");
        c.mutate(*wb);
        const auto problems = templates::checkProjectWorkbook(*wb, templates::textFormulaReader());
        const bool found = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.find(c.expected) != std::string::npos;
        });
        EXPECT_TRUE(found) << c.name << ": " << problems.size()
                           << " problems, first: " << (problems.empty() ? "" : problems.front());
    }
}

} // namespace
