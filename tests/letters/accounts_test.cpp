#include "support/project_world.h"

#include "letters/aging.h"
#include "letters/reclassification.h"
#include "tables/custom_table.h"
#include "tables/pages.h"

#include <optional>
#include <vector>

namespace {

using letters::MapEntry;
using office::Variant;
using projtest::World;

std::string at(const char* column, long row)
{
    return column + std::to_string(row);
}

TEST(ColumnMap, ReadsEntriesByPosition)
{
    struct Case
    {
        const char* map;
        std::vector<MapEntry> entries;
    };
    const std::vector<Case> cases{
        {"BB,CC,DD,-FF", {{'B', 'B'}, {'C', 'C'}, {'D', 'D'}, {'F', 'F', true}}},
        {"BB,CC,-FF,", {{'B', 'B'}, {'C', 'C'}, {'F', 'F', true}}}, // a separator after the last entry
        {"BC DE", {{'B', 'C'}, {'D', 'E'}}},                        // any separator
        {"BB，CC、-FF", {{'B', 'B'}, {'C', 'C'}, {'F', 'F', true}}},  // full-width separators
        {"-FG,-HI", {{'F', 'G', true}, {'H', 'I', true}}},
        {"B", {{'B', 'B'}}}, // a single letter copies its column onto itself
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(letters::parseColumnMap(c.map), c.entries) << c.map;
    std::string long_;
    for (int i = 0; i < 30; ++i)
        long_ += "AB,";
    EXPECT_EQ(letters::parseColumnMap(long_).size(), 25u);
}

// Negative balances of 应收账款 move into 预收账款 below its rows, with the notes on both sides.
TEST(Reclassification, NegativeRowsMoveBelowTheCounterpartsRows)
{
    World w;
    w.open();
    w.poke("预收账款", "B8", "已有客户");
    w.poke("预收账款", "F8", 10.0);
    w.poke("预收账款", "B9", "  "); // a blank left by the user
    w.poke("预收账款", "B10", "另一客户");
    const struct
    {
        long row;
        const char* name;
        Variant balance;
    } rows[] = {
        {8, "甲", -100.0}, {9, "乙", 50.0}, {10, "丙", Variant()}, {11, "'2024", -7.5}, {12, "戊", "文字"}};
    for (const auto& r : rows) {
        w.poke("应收账款", at("B", r.row), r.name);
        w.poke("应收账款", at("C", r.row), "货款");
        w.poke("应收账款", at("F", r.row), r.balance);
        w.poke("应收账款", at("G", r.row), 1.0);
    }
    letters::StartReclassification(w.cx);
    auto* form = w.ui.find<letters::Form14>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->List1.list(form->List1.listIndex()), "其他应付款") << "the last table with a map";
    w.ui.select(form->List1, "应收账款");
    w.ui.click(form->Command1);

    EXPECT_EQ(w.app.ActiveSheet().Name(), "预收账款");
    EXPECT_EQ(w.value("预收账款", "B8"), Variant("已有客户")) << "rows in use are not written over";
    EXPECT_EQ(w.value("预收账款", "B9"), Variant("甲"));
    EXPECT_EQ(w.value("预收账款", "F9"), Variant(100.0));
    EXPECT_EQ(w.value("预收账款", "I9"), Variant("从应收账款调入"));
    EXPECT_EQ(w.value("预收账款", "B10"), Variant("另一客户"));
    EXPECT_EQ(w.value("预收账款", "B11"), Variant("2024")) << "a name that looks like a number stays a name";
    EXPECT_EQ(w.value("预收账款", "F11"), Variant(7.5));
    EXPECT_EQ(w.value("应收账款", "F8"), Variant()) << "the moved balance leaves its row";
    EXPECT_EQ(w.value("应收账款", "G8"), Variant(0.0));
    EXPECT_EQ(w.value("应收账款", "I8"), Variant("调出到预收账款"));
    EXPECT_EQ(w.value("应收账款", "B8"), Variant("甲")) << "copied columns stay";
    for (long r : {9L, 10L, 12L})
        EXPECT_EQ(w.value("应收账款", at("G", r)), Variant(1.0)) << r;
    EXPECT_EQ(w.ui.find<letters::Form14>(), nullptr);
    EXPECT_TRUE(w.messages().empty());
}

TEST(Reclassification, AFullCounterpartGainsAPage)
{
    World w;
    w.open();
    for (long r = 8; r <= 32; ++r)
        w.poke("预收账款", at("B", r), "客户" + std::to_string(r));
    w.poke("应收账款", "B8", "甲");
    w.poke("应收账款", "F8", -1.0);
    w.poke("应收账款", "B9", "乙");
    w.poke("应收账款", "F9", -2.0);
    letters::StartReclassification(w.cx);
    auto* form = w.ui.find<letters::Form14>();
    w.ui.select(form->List1, "应收账款");
    w.ui.click(form->Command1);
    EXPECT_EQ(w.value("cs", at("I", 74)), Variant(2.0));
    EXPECT_EQ(w.value("预收账款", "B33"), Variant("甲"));
    EXPECT_EQ(w.value("预收账款", "B34"), Variant("乙"));
}

// A table the user defined above the six account tables shifts their rows: they are found by name.
TEST(Reclassification, TheSixTablesArePutInUseByName)
{
    World w;
    w.open();
    w.select("参数");
    ASSERT_TRUE(tables::BuildCustomTable(w.cx, {"自定义表", 'E', 'B', "E", "应收票据"}));
    for (long r : {18L, 19L, 22L, 74L, 75L, 80L}) // the rows of the six after the insertion
        w.poke("参数", at("F", r), Variant());
    letters::EnableReclassificationTables(w.cx);
    for (long r : {18L, 19L, 22L, 74L, 75L, 80L})
        EXPECT_EQ(w.value("参数", at("F", r)), Variant("√")) << r;
    EXPECT_EQ(w.value("参数", "B18"), Variant("应收账款"));
    EXPECT_EQ(w.value("参数", at("F", 17)), Variant("√")) << "应收票据, ticked as the template ships it";
}

TEST(AgingBands, AgesFallIntoTheBandEndingAtThem)
{
    const std::vector<std::pair<std::optional<long>, long>> cases{
        {365, 4}, {366, 5}, {730, 5}, {731, 6}, {1825, 8}, {1826, 9}, {0, 4}, {-10, 4}, {1, 4}, {std::nullopt, 9}};
    for (const auto& [days, row] : cases)
        EXPECT_EQ(letters::agingBandRow(days), row) << (days ? std::to_string(*days) : "no date");
}

TEST(AgingAnalysis, CountsAndSumsTheEntriesByBand)
{
    World w;
    w.open();
    w.poke("参数", "H6", "2024-12-31");
    const struct
    {
        const char* name;
        Variant date;
        Variant amount;
    } entries[] = {
        {"一年内", "2024-06-30", 100.0}, {"无日期", Variant(), 5.0}, {"零额", "2024-01-01", 0.0},
        {"两年", "2023-01-01", "1,000"}, {"日后", "2025-03-01", 1.0},
        {"日期不明", "不详", 7.0},         // an unreadable date counts as none
        {"文字额", "2024-06-30", "很多"}, // a text that is no number is 0
    };
    long r = 8;
    for (const auto& e : entries) {
        w.poke("应收账款", at("B", r), e.name);
        w.poke("应收账款", at("D", r), e.date);
        w.poke("应收账款", at("F", r), e.amount);
        ++r;
    }
    w.poke("应收账款", at("B", r + 1), "空行之后"); // after the first empty B: not read
    w.poke("应收账款", at("F", r + 1), 999.0);
    letters::StartAgingAnalysis(w.cx);
    auto* form = w.ui.find<letters::Form5>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Combo1.text(), "应收账款");
    w.ui.click(form->Command1);

    EXPECT_EQ(w.app.ActiveSheet().Name(), "评估分析");
    EXPECT_EQ(w.value("评估分析", "A1"), Variant("应收账款账龄分析表"));
    EXPECT_EQ(w.value("评估分析", "B4"), Variant(2.0)) << "the zero amount is not counted";
    EXPECT_EQ(w.value("评估分析", "D4"), Variant(101.0));
    EXPECT_EQ(w.value("评估分析", "B5"), Variant(1.0)) << "two years exactly";
    EXPECT_EQ(w.value("评估分析", "D5"), Variant(1000.0)) << "numeric text counts";
    EXPECT_EQ(w.value("评估分析", "B9"), Variant(2.0));
    EXPECT_EQ(w.value("评估分析", "D9"), Variant(12.0));
    EXPECT_EQ(w.value("评估分析", "B6"), Variant()) << "an empty band stays empty";
    EXPECT_EQ(projtest::guardOf(w.protection("评估分析")), projtest::Guard::Options);
}

TEST(AgingAnalysis, AnUnreadableBaseDateStopsBeforeTheAnalysisSheet)
{
    World w;
    w.open();
    w.poke("参数", "H6", "年底");
    letters::StartAgingAnalysis(w.cx);
    auto* form = w.ui.find<letters::Form5>();
    w.ui.answerMsgBox(forms::vbOK);
    w.ui.click(form->Command1);
    ASSERT_EQ(w.messages().size(), 1u);
    EXPECT_EQ(w.messages()[0].text, "评估基准日无法识别，无法继续。请在“参数”页录入正确的评估基准日后再使用本功能。");
    EXPECT_EQ(office::vb::CLng(w.sheet("评估分析").Visible()), 0) << "still hidden";
    EXPECT_EQ(w.ui.find<letters::Form5>(), nullptr);
}

TEST(AgingAnalysis, AHiddenAccountTableIsRefused)
{
    World w;
    w.open();
    w.poke("参数", "H6", "2024-12-31");
    w.poke("参数", at("F", 21), Variant());
    workbook::unprotectWorkbook(w.app.ActiveWorkbook());
    w.sheet("其他应收款").setVisible(false);
    workbook::protectWorkbook(w.app.ActiveWorkbook());
    letters::StartAgingAnalysis(w.cx);
    auto* form = w.ui.find<letters::Form5>();
    w.ui.type(form->Combo1, "其他"); // typed over: no entry chosen, the third account
    w.ui.answerMsgBox(forms::vbOK);
    w.ui.click(form->Command1);
    ASSERT_EQ(w.messages().size(), 1u);
    EXPECT_EQ(w.messages()[0].text, "拟分析的评估表处于隐藏状态，无法继续。请将其显示然后在使用本功能。");
}

// OK of either dialog after the office has gone ends silently.
TEST(AccountDialogs, OkWithoutAnOfficeEndsSilently)
{
    for (const bool aging : {false, true}) {
        World w;
        w.open();
        w.poke("参数", "H6", "2024-12-31");
        forms::CommandButton* ok = nullptr;
        if (aging) {
            letters::StartAgingAnalysis(w.cx);
            auto* form = w.ui.find<letters::Form5>();
            ASSERT_NE(form, nullptr);
            ok = &form->Command1;
        } else {
            letters::StartReclassification(w.cx);
            auto* form = w.ui.find<letters::Form14>();
            ASSERT_NE(form, nullptr);
            ok = &form->Command1;
        }
        w.office.quit(w.office.attach());
        ASSERT_FALSE(w.office.isRunning());
        w.ui.click(*ok);
        EXPECT_TRUE(w.messages().empty()) << aging;
    }
}

} // namespace
