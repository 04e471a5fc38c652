#include "support/project_world.h"

#include "workbook/commands.h"
#include "workbook/navigation.h"

#include <vector>

namespace {

using office::Variant;
using projtest::Guard;
using projtest::World;

struct InList
{
    std::string name;
    long row = 0;
};

// The first paged table of the project list that a new project shows, and the first it does not.
InList firstDetail(bool inUse)
{
    const auto list = templates::projectTables();
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        if (list.entries[i].paged() && list.entries[i].inUse == inUse)
            return {std::string(list.entries[i].tab), list.rowOf(i)};
    throw std::logic_error("no such table in the project list");
}

TEST(SwitchTable, FromATableGoesBackToTheParameterSheet)
{
    World w;
    w.open();
    const auto table = firstDetail(true);
    workbook::unprotectSheet(w.sheet("参数"));
    w.select(table.name);
    workbook::SwitchTable(w.cx);
    EXPECT_EQ(w.app.ActiveSheet().Name(), "参数");
    EXPECT_EQ(projtest::guardOf(w.protection("参数")), Guard::Options);
    EXPECT_TRUE(w.ui.shown().empty());
}

TEST(SwitchTable, OnTheParameterSheetOpensTheTableOfTheCursorRowWhenInUse)
{
    const auto inUse = firstDetail(true);
    const auto notInUse = firstDetail(false);
    struct Case
    {
        const char* what;
        long row;
        std::string activeAfter;
    };
    const std::vector<Case> cases{
        {"table in use", inUse.row, inUse.name},
        {"table not in use", notInUse.row, "参数"},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        workbook::unprotectSheet(w.sheet("参数"));
        w.select("参数", "C" + std::to_string(c.row));
        workbook::SwitchTable(w.cx);
        EXPECT_EQ(w.app.ActiveSheet().Name(), c.activeAfter) << c.what;
        EXPECT_EQ(projtest::guardOf(w.protection(c.activeAfter)), Guard::Options) << c.what;
        EXPECT_TRUE(projtest::lockedWith(w.protection(c.activeAfter), workbook::kSheetPassword)) << c.what;
        EXPECT_TRUE(w.ui.shown().empty()) << c.what;
    }
}

TEST(SwitchTable, CursorOutsideTheListNamesTheListEnd)
{
    for (const char* cell : {"B3", "B1", "B120"}) {
        World w;
        w.open();
        const long last = static_cast<long>(w.value("cs", "B3").number());
        w.select("参数", cell);
        w.okTo();
        workbook::SwitchTable(w.cx);
        ASSERT_EQ(w.ui.shown().size(), 1u) << cell;
        const auto& m = w.ui.shown().front();
        EXPECT_EQ(m.text,
                  "超出选择范围！请将鼠标定位在行号4至行号" + std::to_string(last) + "之间，在使用本功能。");
        EXPECT_EQ(m.title, "提示");
        EXPECT_EQ(m.style, forms::vbOKOnly | forms::vbExclamation);
        EXPECT_EQ(w.app.ActiveSheet().Name(), "参数");
    }
}

TEST(SwitchTable, RefusesLetterAndSummaryWorkbooksAndIgnoresOthers)
{
    for (const char* templateName : {"往来询证函.xlt", "汇总项目表.xlt"}) {
        World w;
        w.open(templateName);
        w.okTo();
        workbook::SwitchTable(w.cx);
        ASSERT_EQ(w.ui.shown().size(), 1u) << templateName;
        EXPECT_EQ(w.ui.shown().front().text, "当前表不是标准的项目表，不提供表格切换的功能。");
        EXPECT_EQ(w.ui.shown().front().style, forms::vbOKOnly | forms::vbInformation);
        EXPECT_EQ(w.ui.shown().front().title, "提示");
    }

    World w;
    w.open();
    w.poke("cs", "D1", "苇舟评估 ");
    w.select("参数", "C9");
    workbook::SwitchTable(w.cx);
    EXPECT_TRUE(w.ui.shown().empty());
    EXPECT_EQ(w.app.ActiveSheet().Name(), "参数");
}

TEST(GoToParamSheet, SelectsTheParameterSheetOfAProjectOnly)
{
    World w;
    w.open();
    const auto table = firstDetail(true);
    workbook::unprotectSheet(w.sheet("参数"));
    w.select(table.name);
    workbook::GoToParamSheet(w.cx);
    EXPECT_EQ(w.app.ActiveSheet().Name(), "参数");
    EXPECT_EQ(projtest::guardOf(w.protection("参数")), Guard::Off); // protection is not its business
    workbook::GoToParamSheet(w.cx);
    EXPECT_EQ(w.app.ActiveSheet().Name(), "参数");

    w.select(table.name);
    w.poke("cs", "D1", "其他");
    workbook::GoToParamSheet(w.cx);
    EXPECT_EQ(w.app.ActiveSheet().Name(), table.name);
    EXPECT_TRUE(w.ui.shown().empty());
}

TEST(WorkbookCommands, AreReachableByName)
{
    shell::CommandTable table;
    workbook::registerCommands(table);
    for (const char* name :
         {"SwitchTable", "GoToParamSheet", "RunSheetProtectionWizard", "RunWorkbookProtectionWizard"})
        EXPECT_TRUE(table.contains(name)) << name;
}

} // namespace
