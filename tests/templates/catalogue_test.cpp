// The catalogue's own invariants, the ones the commands rely on: rows and bands of the table
// list, the verbatim tab names, the letters of every table, the newness offsets and the value
// columns.
#include "office/calc/address.h"
#include "templates/catalogue.h"
#include "templates/columns.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <set>
#include <string>

namespace {

using namespace templates;

const TableEntry& entry(std::string_view tab)
{
    const auto* e = projectTables().find(tab);
    if (!e) throw std::invalid_argument("not in the list: " + std::string(tab));
    return *e;
}

const TableColumn& columnAt(const TableLayout& layout, std::string_view letter)
{
    return layout.columns.at(static_cast<std::size_t>(columnOf(letter) - 1));
}

TEST(TableList, BandsOfTheProjectList)
{
    const auto list = projectTables();
    EXPECT_EQ(list.lastRow(), 91);
    for (int r = 4; r <= 8; ++r)
        EXPECT_EQ(list.atRow(r)->kind, TableKind::Summary) << r;
    int firstPaged = 0, lastPaged = 0;
    for (int r = list.firstRow(); r <= list.lastRow(); ++r) {
        const auto& e = *list.atRow(r);
        if (e.paged()) {
            firstPaged = firstPaged ? firstPaged : r;
            lastPaged = r;
        }
        EXPECT_EQ(e.offered, e.paged()) << e.tab << ": only paged tables are offered to the choosers";
    }
    EXPECT_EQ(firstPaged, band::kFirstBatchRow);
    EXPECT_LT(lastPaged, band::kLastBatchRow) << "one row of slack for a user table inside the batch band";
    for (int r = firstPaged; r <= lastPaged; ++r)
        EXPECT_TRUE(list.atRow(r)->paged()) << r << ": the paged tables form one block";
    // The loops bounded by B3 − 2 and B3 − 3 leave the last rows out: they hold no data table.
    EXPECT_EQ(list.atRow(89)->tab, "资产减值准备");
    EXPECT_EQ(list.atRow(90)->tab, "评估分析");
    EXPECT_EQ(list.atRow(91)->tab, "目录");
    // Nine user tables fit before the lookup limit.
    EXPECT_LE(list.lastRow() + 9, band::kLastLookupRow);
}

TEST(TableList, TabNamesAreUniqueAndValid)
{
    for (auto list : {projectTables(), incomeTables(), marketTables(), summaryProjectTables()}) {
        std::set<std::string_view> seen;
        for (const auto& e : list.entries) {
            EXPECT_TRUE(seen.insert(e.tab).second) << e.tab << " twice";
            EXPECT_FALSE(e.tab.empty());
            EXPECT_EQ(e.tab.find_first_of(":\\/?*[]"), std::string_view::npos) << e.tab;
        }
    }
}

TEST(TableList, RowsAndNamesTheCommandsSpell)
{
    const struct
    {
        int row;
        std::string_view tab;
    } fixed[] = {{5, "分类汇总1"},   {6, "分类汇总2"}, {17, "应收账款"}, {18, "预付账款"},
                 {21, "其他应收款"}, {73, "应付账款"}, {74, "预收账款"}, {79, "其他应付款"}};
    const auto list = projectTables();
    for (const auto& f : fixed)
        EXPECT_EQ(list.atRow(f.row)->tab, f.tab) << "row " << f.row;

    for (std::string_view tab : {"房屋建筑物", "构筑物",       "管道沟槽",          "机器设备",
                                 "车辆",       "电子设备",     "成本-投资性房地产", "在建（设备）",
                                 "材料采购",   "原材料",       "在库周转材料",      "委托加工物资",
                                 "产成品",     "在产品",       "发出商品",          "在用周转材料",
                                 "工程物资",   "资产减值准备", "评估分析",          "目录"})
        EXPECT_NE(list.find(tab), nullptr) << tab;
}

TEST(TableList, EveryPagedTableHasConsistentLetters)
{
    for (auto list : {projectTables(), incomeTables(), marketTables()}) {
        for (const auto& e : list.entries) {
            if (!e.paged()) continue;
            SCOPED_TRACE(std::string(e.tab));
            const auto layout = layoutOf(e);
            ASSERT_EQ(e.L.size(), 1u) << "L is one letter";
            EXPECT_EQ(columnOf(e.L), layout.lastCol()) << "L is the last heading's column";
            EXPECT_EQ(layout.columns.back().heading, "备注");
            for (char c : e.M) {
                const int col = columnOf(std::string_view(&c, 1));
                ASSERT_GT(col, 3) << "A–C are never summed";
                EXPECT_LE(col, layout.lastCol());
            }
            const int openThrough = columnOf(e.AA);
            ASSERT_GT(openThrough, 0);
            for (auto letters : {e.V, e.W, e.X, e.AP, e.AQ, e.AS, e.AV, e.AT, e.AU, e.book, e.appraised})
                if (!letters.empty()) {
                    EXPECT_LE(columnOf(letters), layout.lastCol()) << letters;
                }
            for (auto appraised : {e.W, e.X, e.AP, e.AS})
                if (!appraised.empty()) {
                    EXPECT_LE(columnOf(appraised), openThrough)
                        << "appraised column " << appraised << " travels";
                }
            // Right of AA only formula columns and the last column: a transfer writes A…AA in one
            // block and the last column on its own.
            for (const auto& c : layout.columns) {
                if (c.col > openThrough && c.col != layout.lastCol()) {
                    EXPECT_NE(c.formula, ColumnFormula::None) << c.letter << " " << c.heading;
                }
                if (c.col <= 4) {
                    EXPECT_EQ(c.formula, ColumnFormula::None) << "no formula in A–D";
                }
            }
            EXPECT_FALSE(e.provision.present() && e.book.empty());
        }
    }
}

TEST(TableList, NewnessTablesKeepTheirOffsets)
{
    const struct
    {
        std::string_view tab;
        int a, b;
    } cases[] = {{"房屋建筑物", 7, 4}, {"成本-投资性房地产", 7, 4}, {"构筑物", 8, 4}, {"管道沟槽", 4, 3},
                 {"机器设备", 5, 3},   {"电子设备", 5, 3},          {"车辆", 6, 3}};
    std::set<std::string_view> newness;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tab));
        const auto& e = entry(c.tab);
        newness.insert(c.tab);
        const auto layout = layoutOf(e);
        const int aq = columnOf(e.AQ);
        EXPECT_EQ(layout.columns.at(aq - 1).heading, "成新率%");
        const auto& date = layout.columns.at(aq - c.a - 1);
        EXPECT_EQ(date.format.numberFormat, "yyyy-mm") << date.heading;
        EXPECT_EQ(layout.columns.at(aq + c.b - 1).heading, "备注");
        EXPECT_EQ(columnOf(e.L), aq + c.b);
    }
    for (const auto& e : projectTables().entries)
        EXPECT_EQ(e.newness, newness.contains(e.tab)) << e.tab;
}

// Pieces, kilometres, shares and bonds are whole numbers; quantities of stock, areas and lengths
// keep two decimals.
TEST(TableList, CountsAreWholeNumbersAndMeasuresKeepDecimals)
{
    struct Case
    {
        std::string_view tab, heading, format;
    };
    const Case cases[] = {
        {"机器设备", "数量", "#,##0"},
        {"电子设备", "数量", "#,##0"},
        {"车辆", "数量", "#,##0"},
        {"车辆", "已行驶里程（km）", "#,##0"},
        {"交易性（股票）", "持股数量（股）", "#,##0"},
        {"交易性（债券）", "数量（张）", "#,##0"},
        {"原材料", "数量", "#,##0.00"},
        {"构筑物", "数量", "#,##0.00"},
        {"管道沟槽", "数量（长度）", "#,##0.00"},
        {"房屋建筑物", "建筑面积（㎡）", "#,##0.00"},
    };
    for (const auto& c : cases) {
        const auto layout = layoutOf(entry(c.tab));
        const auto it = std::find_if(layout.columns.begin(), layout.columns.end(),
                                     [&](const TableColumn& col) { return col.heading == c.heading; });
        ASSERT_NE(it, layout.columns.end()) << c.tab << " " << c.heading;
        EXPECT_EQ(it->format.numberFormat, c.format) << c.tab << " " << c.heading;
    }
}

TEST(TableList, ValueColumnsOfInventoryAndEquipmentInstallation)
{
    for (std::string_view tab : {"材料采购", "原材料", "在库周转材料", "委托加工物资", "产成品", "在产品",
                                 "发出商品", "在用周转材料", "工程物资"}) {
        SCOPED_TRACE(std::string(tab));
        const auto& e = entry(tab);
        const auto layout = layoutOf(e);
        EXPECT_EQ(columnAt(layout, e.V).heading, "单价");
        EXPECT_EQ(columnAt(layout, e.W).heading, "金额");
        EXPECT_EQ(columnAt(layout, e.X).heading, "单价");
        EXPECT_EQ(columnAt(layout, e.AP).heading, "金额");
        EXPECT_EQ(layout.groupOf(columnOf(e.V))->label, "账面价值");
        EXPECT_EQ(layout.groupOf(columnOf(e.AP))->label, "评估价值");
    }
    const auto& e = entry("在建（设备）");
    const auto layout = layoutOf(e);
    // Quick appraisal copies AP ← V, AQ ← W, AS ← X: the same cost in the book and appraised groups.
    const std::pair<std::string_view, std::string_view> pairs[] = {{e.V, e.AP}, {e.W, e.AQ}, {e.X, e.AS}};
    for (const auto& [book, appraised] : pairs) {
        EXPECT_EQ(columnAt(layout, book).heading, columnAt(layout, appraised).heading);
        EXPECT_EQ(layout.groupOf(columnOf(book))->label, "账面价值");
        EXPECT_EQ(layout.groupOf(columnOf(appraised))->label, "评估价值");
    }
    EXPECT_FALSE(e.newness);
}

TEST(TableList, ReclassificationTablesPairUp)
{
    const auto list = projectTables();
    int withP = 0;
    for (const auto& e : list.entries) {
        if (e.P.empty()) {
            EXPECT_TRUE(e.Q.empty()) << e.tab;
            continue;
        }
        SCOPED_TRACE(std::string(e.tab));
        ++withP;
        const auto* other = list.find(e.P);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->P, e.tab) << "the pair points back";
        const auto layout = layoutOf(e);
        EXPECT_EQ(e.M.substr(0, 1), "F") << "M starts with the balance column";
        EXPECT_EQ(columnAt(layout, "F").heading, "账面价值");
        EXPECT_EQ(columnAt(layout, e.AV).heading, "账龄");
        EXPECT_EQ(layout.columns.at(columnOf(e.AV) - 2).heading, "发生日期")
            << "the date left of the aging column";
        // Q: letter pairs, a "-" marks a move, one comma between entries, at most 25 entries.
        int entries = 0;
        std::string_view q = e.Q;
        while (!q.empty()) {
            auto item = q.substr(0, q.find(','));
            q.remove_prefix(std::min(q.size(), item.size() + 1));
            if (item.starts_with('-')) item.remove_prefix(1);
            ASSERT_EQ(item.size(), 2u) << e.Q;
            EXPECT_LE(columnOf(item.substr(0, 1)), layout.lastCol());
            EXPECT_LE(columnOf(item.substr(1, 1)), layout.lastCol());
            ++entries;
        }
        EXPECT_LE(entries, 25);
    }
    EXPECT_EQ(withP, 6);
    for (std::string_view tab : {"应收账款", "预付账款", "其他应收款"}) {
        const auto layout = layoutOf(entry(tab));
        EXPECT_EQ(columnAt(layout, "D").heading, "发生日期") << tab;
        EXPECT_EQ(columnAt(layout, "F").heading, "账面价值") << tab;
    }
}

TEST(TableList, AssetTablesUseTheFormsColumnMaps)
{
    const struct
    {
        std::string_view tab;
        std::string_view headings; // A … P
    } cases[] = {
        {"房屋建筑物", "序号|权证编号|建筑物名称|结构|建成年月|计量单位|建筑面积（㎡）|原值|净值|重置单价|"
                       "原值|成新率%|净值|增值额|增值率%|备注"},
        {"机器设备", "序号|设备编号|设备名称|规格型号|生产厂家|计量单位|数量|购置日期|启用日期|原值|净值|"
                     "原值|成新率%|净值|增值率%|备注"},
        {"车辆", "序号|车辆牌号|车辆名称及规格型号|生产厂家|计量单位|数量|购置日期|启用日期|已行驶里程（km）|"
                 "原值|净值|原值|成新率%|净值|增值率%|备注"},
    };
    for (const auto& c : cases) {
        std::string got;
        for (const auto& col : layoutOf(entry(c.tab)).columns)
            got += (got.empty() ? "" : "|") + col.heading;
        EXPECT_EQ(got, c.headings) << c.tab;
    }
}

TEST(TableList, ProvisionRowsOnlyWhereTheSummaryDeductsThem)
{
    const std::pair<std::string_view, int> expected[] = {
        {"应收账款", 9}, {"预付账款", 10}, {"其他应收款", 13}, {"长期应收款", 19}, {"长期股权投资", 20}};
    int withRows = 0;
    for (const auto& e : projectTables().entries)
        withRows += e.provision.present();
    EXPECT_EQ(withRows, 5);
    for (const auto& [tab, row] : expected) {
        EXPECT_EQ(entry(tab).provision.provisionRow, row) << tab;
        EXPECT_EQ(entry(tab).extraRows(), 2) << tab;
    }
}

TEST(ColumnFormats, TheFirstMatchingRuleWins)
{
    const struct
    {
        std::string_view heading;
        int col;
        std::string_view format;
        double width;
    } cases[] = {
        {"序号", 1, "0", 5},
        {"建成年月", 5, "yyyy-mm", 9},
        {"预计竣工日期", 5, "yyyy-mm-dd", 10},
        {"汇率", 5, "0.0000", 8},
        {"土地权证编号", 3, "@", 14},    // a code keeps its leading zeros
        {"外币金额", 4, "#,##0.00", 13}, // an amount, though it names a currency
        {"基准日单位净值", 7, "#,##0.00", 13},
        {"建筑面积（㎡）", 7, "#,##0.00", 10},
        {"年利率%", 6, "0.00", 8},
        {"摊销期限（月）", 6, "0", 6},
        {"账龄", 5, "General", 8}, // takes the aging formula: Text would keep it as text
        {"备注", 9, "General", 8},
        {"存放部门", 2, "General", 20},
        {"币种", 3, "General", 12},
    };
    for (const auto& c : cases) {
        const auto f = formatForHeading(c.heading, c.col);
        EXPECT_EQ(f.numberFormat, c.format) << c.heading;
        EXPECT_EQ(f.width, c.width) << c.heading;
    }
}

TEST(ColumnLayout, FormulasOfDataRows)
{
    const auto& house = entry("房屋建筑物");
    const auto layout = layoutOf(house);
    EXPECT_EQ(dataRowFormula(house, columnAt(layout, "M")),
              "=IF(N(RC[-2])=0,\"\",ROUND(RC[-2]*N(RC[-1])/100,0))");
    EXPECT_EQ(dataRowFormula(house, columnAt(layout, "N")),
              "=IF(COUNT(RC[-5],RC[-1])=0,\"\",N(RC[-1])-N(RC[-5]))");
    EXPECT_EQ(dataRowFormula(house, columnAt(layout, "O")),
              "=IF(N(RC[-6])=0,\"\",ROUND((N(RC[-2])-RC[-6])/RC[-6]*100,2))");
    const auto& install = entry("在建（设备）");
    EXPECT_EQ(dataRowFormula(install, columnAt(layoutOf(install), "J")),
              "=IF(COUNT(RC[-3]:RC[-1])=0,\"\",SUM(RC[-3]:RC[-1]))");
}

TEST(ColumnLayout, RefusesWhatItCannotLayOut)
{
    const TableEntry cases[] = {
        {.tab = "a", .columns = "序号||备注"},
        {.tab = "b", .columns = "序号|名称ƒ|备注"},
        {.tab = "c", .columns = "序号|原值|备注", .groups = "B:D 账面价值"},
        {.tab = "d", .columns = "序号|原值|备注", .groups = "B-C 账面价值"},
    };
    for (const auto& e : cases)
        EXPECT_THROW(layoutOf(e), std::invalid_argument) << e.tab;
}

} // namespace
