#include "support/project_world.h"

#include "office/automation/failure.h"
#include "workbook/registry.h"

#include <vector>

namespace {

using office::Variant;
using projtest::Guard;
using projtest::World;
using namespace workbook;

// The first paged table of the project list and its row; the first summary sheet of the list.
struct Listed
{
    std::string name;
    long row = 0;
};

Listed firstTable(templates::TableKind kind)
{
    const auto list = templates::projectTables();
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        if (list.entries[i].kind == kind) return {std::string(list.entries[i].tab), list.rowOf(i)};
    throw std::logic_error("no such table in the project list");
}

const Listed kDetail = firstTable(templates::TableKind::Detail);
const Listed kSummary = firstTable(templates::TableKind::Summary);

// A sheet that "参数" does not list.
std::string addUnlistedSheet(World& w, const std::string& name = "草稿")
{
    workbook::unprotectWorkbook(w.app.ActiveWorkbook());
    auto ws = w.app.ActiveWorkbook().Worksheets().Add();
    ws.setName(name);
    workbook::protectWorkbook(w.app.ActiveWorkbook());
    return name;
}

TEST(FindTableRow, ComparesWholeNamesFromRowFourToRowHundred)
{
    World w;
    w.open();
    const long last = w.value("cs", "B3").number() > 0 ? static_cast<long>(w.value("cs", "B3").number()) : 0;
    w.poke("参数", "B100", "表一百");
    w.poke("参数", "B101", "表一百零一");
    w.poke("参数", "B99", 2023); // a number in the list must not stop the search
    struct Case
    {
        const char* what;
        std::string name;
        long row;
    };
    const std::vector<Case> cases{
        {"a listed table", kDetail.name, kDetail.row},
        {"the first row of the list", "汇总表", 4},
        {"a trailing blank is part of the name", kDetail.name + " ", 0},
        {"part of a name", kDetail.name.substr(0, 3), 0},
        {"the last row searched", "表一百", 100},
        {"a row below the search", "表一百零一", 0},
        {"the empty text meets the first empty cell", "", last + 1},
        {"an unknown name", "无此表", 0},
        {"a number compares by its text", "2023", 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindTableRow(w.cx, c.name), c.row) << c.what;
}

TEST(FindTableRow, TableListedTwiceGivesTheFirstRow)
{
    World w;
    w.open();
    w.poke("参数", "B60", Variant(kDetail.name));
    EXPECT_EQ(FindTableRow(w.cx, kDetail.name), kDetail.row);
}

TEST(FindTableRow, FailuresGoToTheCaller)
{
    World w;
    w.app.Workbooks().Add(); // no sheet "参数"
    EXPECT_THROW(FindTableRow(w.cx, "现金"), office::Error);
    w.office.quit(w.office.attach());
    EXPECT_THROW(FindTableRow(w.cx, "现金"), office::Error);
}

TEST(GetTableSetting, ReadsTheRowOfTheActiveSheet)
{
    World w;
    w.open();
    w.poke("cs", "I" + std::to_string(kDetail.row), 3);
    w.select(kDetail.name);
    struct Case
    {
        const char* column;
        Variant value;
    };
    const std::vector<Case> cases{
        {"J", true}, {"j", true}, {"I", 3.0}, {"i", 3.0}, {"K", false}, {"AD", Variant()}, {"ZZZ", Variant()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetTableSetting(w.cx, c.column), c.value) << c.column;
    w.select(kSummary.name);
    EXPECT_EQ(GetTableSetting(w.cx, "J"), Variant(false));
}

TEST(GetTableSetting, GivesTheIntegerOneWhereNoRowBelongsToTheSheet)
{
    World w;
    w.open();
    const auto unlisted = addUnlistedSheet(w);
    w.select(unlisted);
    for (const char* column : {"J", "I", "L"})
        EXPECT_EQ(GetTableSetting(w.cx, column), Variant(1)) << "unlisted sheet, column " << column;

    w.select(kDetail.name);
    workbook::unprotectWorkbook(w.app.ActiveWorkbook());
    w.sheet("cs").setVisible(true);
    w.select("cs");
    for (const char* column : {"J", "I", "D"})
        EXPECT_EQ(GetTableSetting(w.cx, column), Variant(1)) << "on cs, column " << column;

    w.app.Workbooks().Add(); // a workbook without "参数"
    EXPECT_EQ(GetTableSetting(w.cx, "J"), Variant(1));
}

TEST(GetTableSetting, TrimsTheTabNameAndTakesTheFirstListing)
{
    World w;
    w.open();
    w.rename(kDetail.name, kDetail.name + " ");
    w.poke("参数", "B60", Variant(kDetail.name));
    w.poke("cs", "I60", 7);
    w.poke("cs", "I" + std::to_string(kDetail.row), 2);
    w.select(kDetail.name + " ");
    EXPECT_EQ(GetTableSetting(w.cx, "I"), Variant(2.0));
}

TEST(GetTableSetting, ListedSheetWithoutSettingsSheetReadsEmpty)
{
    World w;
    w.open();
    workbook::unprotectWorkbook(w.app.ActiveWorkbook());
    w.sheet("cs").setVisible(true);
    w.sheet("cs").Delete();
    w.select(kDetail.name);
    EXPECT_TRUE(GetTableSetting(w.cx, "J").isEmpty());
}

TEST(GetTableSetting, FailedAttachGoesToTheCaller)
{
    World w;
    w.office.quit(w.office.attach());
    EXPECT_THROW(GetTableSetting(w.cx, "J"), office::Error);
}

// A flag tested with Not passes only when TRUE; tested for truth the 1 of an unlisted sheet passes.
TEST(TableFlags, TheTwoTestsDifferOnTheOneOfAnUnlistedSheet)
{
    struct Case
    {
        const char* what;
        Variant value;
        bool refusedByNot;
        bool passesAsTrue;
    };
    const std::vector<Case> cases{
        {"TRUE", true, false, true},
        {"FALSE", false, true, false},
        {"empty", Variant(), true, false},
        {"the 1 of an unlisted sheet", Variant(1), true, true},
        {"a stored number 0", 0.0, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusedByNot(c.value), c.refusedByNot) << c.what;
        EXPECT_EQ(passesAsTrue(c.value), c.passesAsTrue) << c.what;
    }
    // A text that is no truth value cannot be tested; under holds() the test refuses.
    EXPECT_TRUE(office::holds([] { return refusedByNot(Variant("是")); }));
}

TEST(TableFlags, PagedTableTestSeesOnlyDetailTables)
{
    World w;
    w.open();
    const auto unlisted = addUnlistedSheet(w);
    struct Case
    {
        std::string sheet;
        bool refused;
    };
    const std::vector<Case> cases{{kDetail.name, false}, {kSummary.name, true}, {unlisted, true}};
    for (const auto& c : cases) {
        w.select(c.sheet);
        EXPECT_EQ(office::holds([&] { return refusedByNot(GetTableSetting(w.cx, "J")); }), c.refused)
            << c.sheet;
    }
}

TEST(SetTableSetting, WritesTheRowOfTheActiveSheetAndProtectsSettingsWithThePasswordAlone)
{
    World w;
    w.open();
    w.select(kDetail.name);
    w.app.setScreenUpdating(false);
    EXPECT_TRUE(SetTableSetting(w.cx, "i", 4));
    EXPECT_EQ(w.value("cs", "I" + std::to_string(kDetail.row)), Variant(4.0));
    EXPECT_EQ(projtest::guardOf(w.protection("cs")), Guard::PasswordOnly);
    EXPECT_TRUE(projtest::lockedWith(w.protection("cs"), kSheetPassword));
    EXPECT_TRUE(w.app.object()->get("ScreenUpdating").boolean());
}

TEST(SetTableSetting, TellsTheCallerWhenNoRowTakesTheValue)
{
    struct Case
    {
        const char* what;
        std::string tab; // the active sheet's name
    };
    const std::vector<Case> cases{
        {"unlisted sheet", "草稿"},
        {"tab with a trailing blank", kDetail.name + " "},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        if (c.tab == "草稿")
            addUnlistedSheet(w);
        else
            w.rename(kDetail.name, c.tab);
        w.select(c.tab);
        const Variant before = w.value("cs", "I" + std::to_string(kDetail.row));
        w.app.setScreenUpdating(false);
        EXPECT_EQ(SettingsRowForWrite(w.cx), 0) << c.what;
        EXPECT_FALSE(SetTableSetting(w.cx, "I", 9)) << c.what;
        EXPECT_EQ(w.value("cs", "I" + std::to_string(kDetail.row)), before) << c.what;
        EXPECT_EQ(w.value("cs", "I1"), Variant()) << c.what;
        EXPECT_EQ(projtest::guardOf(w.protection("cs")), Guard::PasswordOnly) << c.what;
        EXPECT_TRUE(w.app.object()->get("ScreenUpdating").boolean()) << c.what;
    }
}

TEST(SetTableSetting, FailedAttachGoesToTheCaller)
{
    World w;
    w.office.quit(w.office.attach());
    EXPECT_THROW(SetTableSetting(w.cx, "I", 1), office::Error);
}

} // namespace
