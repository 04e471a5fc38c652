// The shipped layout of paged detail tables, read from the built project template.
#include "fixture.h"
#include "office/calc/pagination.h"
#include "templates/catalogue.h"
#include "templates/detail_table.h"

#include <gtest/gtest.h>

namespace {

using namespace tpltest;

const calc::Workbook& project()
{
    return built("评估项目表.xlt");
}

struct RowsCase
{
    std::string_view tab;
    int total, spareFirst, model;
    std::string_view printArea;
    double lastPageHeight;
};

TEST(DetailTable, RowsOfTheShippedPage)
{
    const RowsCase cases[] = {
        {"现金", 33, 34, 59, "$A$8:$I$33", 14.5},
        {"应收账款", 33, 36, 61, "$A$8:$I$35", 13.5}, // two provision rows under the total
        {"构筑物", 33, 34, 59, "$A$8:$Q$33", 14.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tab));
        const auto& s = sheet(project(), c.tab);
        EXPECT_EQ(formula(project(), c.tab, "A1"), "=ROW(R[32]C)");
        EXPECT_EQ(value(project(), c.tab, "A1"), office::Variant(double(c.total)));
        EXPECT_EQ(value(project(), c.tab, "B1"), office::Variant(1.0));
        EXPECT_EQ(formula(project(), c.tab, "R1"), "=IF(Q1=TRUE,A1-2,A1-1)");
        EXPECT_EQ(formula(project(), c.tab, "S1"), "=IF(R1=TRUE,A1-2,A1-1)");
        EXPECT_TRUE(s.value(at("Q1")).isEmpty());
        EXPECT_EQ(calc::printAreaText(s.pageSetup().printArea), c.printArea);
        EXPECT_EQ(s.pageSetup().titleRows, (std::pair{2, 7}));
        EXPECT_TRUE(s.rowHidden(1));
        for (int r = 8; r < c.spareFirst; ++r) {
            EXPECT_FALSE(s.rowHidden(r)) << r;
            EXPECT_EQ(s.rowHeight(r), c.lastPageHeight) << r;
        }
        for (int r = c.spareFirst; r <= c.model; ++r) {
            EXPECT_TRUE(s.rowHidden(r)) << r;
            EXPECT_EQ(s.rowHeight(r), r < c.model ? templates::height::kSpare : templates::height::kSubtotal)
                << r;
        }
        EXPECT_FALSE(s.rowHidden(c.model + 1));
        EXPECT_EQ(text(project(), c.tab, "A" + std::to_string(c.total)), templates::kTotalLabel);
        EXPECT_EQ(text(project(), c.tab, "A" + std::to_string(c.model)), templates::kSubtotalLabel);
    }
}

TEST(DetailTable, TotalsAndSubtotalModel)
{
    const auto& wb = project();
    // 应收账款: M = FG, labels merged A:E; rate H keeps its formula.
    for (const char* a1 : {"F33", "G33"}) {
        EXPECT_EQ(formula(wb, "应收账款", a1), "=SUM(R[-25]C:R[-1]C)") << a1;
        EXPECT_TRUE(locked(wb, "应收账款", a1)) << a1;
    }
    for (const char* a1 : {"F61", "G61"}) {
        EXPECT_EQ(formula(wb, "应收账款", a1), "=SUM(R[-25]C:R[-1]C)") << a1;
        EXPECT_TRUE(locked(wb, "应收账款", a1)) << a1;
    }
    EXPECT_EQ(formula(wb, "应收账款", "H33"), formula(wb, "应收账款", "H8"));
    const auto& s = sheet(wb, "应收账款");
    EXPECT_EQ(s.mergeAt(at("B33")), (calc::Range{33, 1, 33, 5}));
    EXPECT_EQ(s.mergeAt(at("C61")), (calc::Range{61, 1, 61, 5}));

    // Provision and net rows.
    EXPECT_EQ(text(wb, "应收账款", "A34"), "减：坏账准备");
    EXPECT_EQ(formula(wb, "应收账款", "F34"), "=资产减值准备!C9");
    EXPECT_EQ(formula(wb, "应收账款", "G34"), "=资产减值准备!D9");
    EXPECT_EQ(text(wb, "应收账款", "A35"), templates::kNetLabel);
    EXPECT_EQ(formula(wb, "应收账款", "F35"), "=R[-2]C-R[-1]C");
    EXPECT_EQ(formula(wb, "长期股权投资", "G34"), "=资产减值准备!C20");
    EXPECT_TRUE(locked(wb, "应收账款", "F34"));

    // 在建（设备） sums its 合计 columns in the total row instead of repeating their formula.
    EXPECT_EQ(formula(wb, "在建（设备）", "J33"), "=SUM(R[-25]C:R[-1]C)");
    EXPECT_EQ(formula(wb, "在建（设备）", "J8"), "=IF(COUNT(RC[-3]:RC[-1])=0,\"\",SUM(RC[-3]:RC[-1]))");
}

TEST(DetailTable, DataAndSpareRowsAlike)
{
    const auto& wb = project();
    const auto& s = sheet(wb, "房屋建筑物");
    for (int r : {8, 32, 34, 58}) {
        SCOPED_TRACE(r);
        const auto row = std::to_string(r);
        EXPECT_EQ(formula(wb, "房屋建筑物", "M" + row),
                  "=IF(N(RC[-2])=0,\"\",ROUND(RC[-2]*N(RC[-1])/100,0))");
        EXPECT_EQ(value(wb, "房屋建筑物", "M" + row), office::Variant("")) << "an empty row shows nothing";
        EXPECT_EQ(style(wb, "房屋建筑物", "E" + row).numberFormat, "yyyy-mm");
        EXPECT_EQ(style(wb, "房屋建筑物", "B" + row).numberFormat, "@");
        // Open from A to AA (M) and in L's column P; the formula columns N and O are locked.
        for (const char* col : {"A", "C", "L", "M", "P"})
            EXPECT_FALSE(locked(wb, "房屋建筑物", col + row)) << col;
        for (const char* col : {"N", "O"})
            EXPECT_TRUE(locked(wb, "房屋建筑物", col + row)) << col;
        for (int c = 1; c <= 4; ++c)
            EXPECT_FALSE(s.cell({r, c}) && s.cell({r, c})->hasFormula());
    }
    EXPECT_EQ(formula(wb, "房屋建筑物", "IV1"), "=COUNTIF(IV8:IV30000,\"√\")");
    EXPECT_EQ(formula(wb, "现金", "IV1"), "");
    EXPECT_TRUE(value(wb, "房屋建筑物", "D1").isEmpty());
    // The aging and newness columns ship empty and open.
    EXPECT_TRUE(value(wb, "应收账款", "E8").isEmpty());
    EXPECT_FALSE(locked(wb, "应收账款", "E8"));
    EXPECT_TRUE(value(wb, "机器设备", "M8").isEmpty());
    EXPECT_FALSE(locked(wb, "机器设备", "M8"));
}

// Columns of codes, sizes and periods are Text, on the shipped page and the spare page alike, so that
// "3/4", "1-2", "1 1/2" or "1-6" stay what was typed; the columns beside them count.
TEST(DetailTable, CodeColumnsAreText)
{
    struct Case
    {
        std::string_view tab;
        const char* column;
        const char* format;
    };
    const std::vector<Case> cases = {
        {"构筑物", "F", "@"},        // 规格尺寸
        {"构筑物", "B", "@"},        // 编号
        {"构筑物", "H", "#,##0.00"}, // 数量
        {"应付职工薪酬", "D", "@"},  // 计提期间
        {"应付职工薪酬", "E", "#,##0.00"},
        {"机器设备", "D", "@"}, // 规格型号
        {"银行存款", "C", "@"}, // 账号
    };
    const auto& wb = project();
    for (const auto& c : cases)
        for (const char* row : {"8", "34"})
            EXPECT_EQ(style(wb, c.tab, std::string(c.column) + row).numberFormat, c.format)
                << c.tab << " " << c.column << row;
}

TEST(DetailTable, HeadingsOnRowsSixAndSeven)
{
    const auto& wb = project();
    const auto& s = sheet(wb, "房屋建筑物");
    EXPECT_EQ(text(wb, "房屋建筑物", "A2"), "固定资产—房屋建筑物评估明细表");
    EXPECT_EQ(s.mergeAt(at("P2")), (calc::Range{2, 1, 2, 16}));
    // Ungrouped: text in row 6, merged over 6–7. Grouped: the group in row 6, the label in row 7.
    EXPECT_EQ(text(wb, "房屋建筑物", "C6"), "建筑物名称");
    EXPECT_EQ(s.mergeAt(at("C7")), (calc::Range{6, 3, 7, 3}));
    EXPECT_EQ(text(wb, "房屋建筑物", "H6"), "账面价值");
    EXPECT_EQ(s.mergeAt(at("I6")), (calc::Range{6, 8, 6, 9}));
    EXPECT_EQ(text(wb, "房屋建筑物", "H7"), "原值");
    EXPECT_EQ(text(wb, "房屋建筑物", "L7"), "成新率%");
}

TEST(DetailTable, PagePrintsWithItsTitles)
{
    const auto& wb = project();
    const auto& list = templates::projectTables();
    for (const auto& e : list.entries) {
        if (!e.paged()) continue;
        SCOPED_TRACE(std::string(e.tab));
        const auto& s = sheet(wb, e.tab);
        const auto& ps = s.pageSetup();
        EXPECT_EQ(ps.orientation, calc::Orientation::Landscape);
        EXPECT_EQ(ps.paperSize, calc::kPaperA4);
        EXPECT_NE(ps.rightHeader.find(std::string(e.tableNo) + "\n共&N页,第&P页\n金额单位：人民币元"),
                  std::string::npos);
        // Readable, and the page arithmetic from the paper, the margins and the engine's own
        // column widths: the columns fit across, a page of the tallest rows the page commands
        // give (25 rows and the subtotal row at 15.25 pt) fits down with a row to spare (the
        // pages grown by the page commands are printed elsewhere).
        ASSERT_TRUE(ps.zoom);
        EXPECT_GE(*ps.zoom, templates::kMinTableZoom);
        EXPECT_EQ(calc::paginate(s).pageCount(), 1);
        const auto paper = calc::paginate(s);
        double across = 0;
        for (int c = 1; c <= ps.printArea.front().col2; ++c)
            across += calc::columnPoints(s, c);
        double down = 27 * 15.25;
        for (int r = 2; r <= 7; ++r)
            down += s.rowHeight(r);
        const double width = paper.paperWidth - ps.leftMargin - ps.rightMargin;
        const double height = paper.paperHeight - ps.topMargin - ps.bottomMargin;
        EXPECT_LE(across * *ps.zoom / 100, width) << "zoom " << *ps.zoom;
        EXPECT_LE(down * *ps.zoom / 100, height) << "zoom " << *ps.zoom;
        EXPECT_TRUE(s.protection().isProtected());
        EXPECT_TRUE(s.protection().options().allowFormattingCells);
    }
}

} // namespace
