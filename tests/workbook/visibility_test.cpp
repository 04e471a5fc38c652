#include "support/project_world.h"

#include "workbook/commands.h"
#include "workbook/form1.h"
#include "workbook/visibility.h"

#include <vector>

namespace {

using office::Variant;
using projtest::Guard;
using projtest::World;
using workbook::Form1;

struct InList
{
    std::string name;
    long row = 0;
};

InList firstDetail(bool inUse)
{
    const auto list = templates::projectTables();
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        if (list.entries[i].paged() && list.entries[i].inUse == inUse)
            return {std::string(list.entries[i].tab), list.rowOf(i)};
    throw std::logic_error("no such table in the project list");
}

std::string at(const char* column, long row)
{
    return column + std::to_string(row);
}

long colourOf(World& w, const std::string& cell)
{
    return static_cast<long>(w.sheet("参数").Range(cell).Font().ColorIndex().number());
}

bool shown(World& w, const std::string& sheet)
{
    return office::vb::CLng(w.sheet(sheet).Visible()) == -1; // xlSheetVisible
}

long listEnd(World& w)
{
    return static_cast<long>(w.value("cs", "B3").number());
}

TEST(ToggleTableVisibility, SwitchesTheTableOfTheCursorRow)
{
    const auto on = firstDetail(true);
    const auto off = firstDetail(false);
    struct Case
    {
        const char* what;
        InList table;
        Variant markBefore;
        bool inUseAfter;
    };
    const std::vector<Case> cases{
        {"a table in use", on, "√", false},
        {"a table not in use", off, Variant(), true},
        {"a mark other than √ counts as not in use", off, "x", true},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        w.poke("参数", at("F", c.table.row), c.markBefore);
        w.select("参数", at("C", c.table.row));
        workbook::ToggleTableVisibility(w.cx);
        EXPECT_EQ(w.value("参数", at("F", c.table.row)), c.inUseAfter ? Variant("√") : Variant()) << c.what;
        EXPECT_EQ(colourOf(w, at("B", c.table.row)), c.inUseAfter ? 3 : 1) << c.what;
        EXPECT_EQ(shown(w, c.table.name), c.inUseAfter) << c.what;
        EXPECT_EQ(projtest::guardOf(w.protection("参数")), Guard::PasswordOnly) << c.what;
        EXPECT_TRUE(w.workbookProtection().structureLocked()) << c.what;
        EXPECT_TRUE(w.ui.shown().empty()) << c.what;
    }
}

TEST(ToggleTableVisibility, TwiceLeavesTheTableAsItWasButTheMarkRed)
{
    World w;
    w.open();
    const auto off = firstDetail(false);
    w.select("参数", at("B", off.row));
    workbook::ToggleTableVisibility(w.cx);
    workbook::ToggleTableVisibility(w.cx);
    EXPECT_EQ(w.value("参数", at("F", off.row)), Variant());
    EXPECT_EQ(colourOf(w, at("B", off.row)), 1);
    EXPECT_EQ(colourOf(w, at("F", off.row)), 3);
    EXPECT_FALSE(shown(w, off.name));
}

TEST(ToggleTableVisibility, RefusesOutsideTheListOfTheParameterSheet)
{
    const auto on = firstDetail(true);
    struct Case
    {
        const char* what;
        std::string sheet;
        std::string cell;
        std::string message;
        int style;
    };
    const std::string outside =
        "选择超出范围！请先用鼠标选中拟显示的评估表名称所在行任一单元格，在使用Ctrl+D。";
    const std::vector<Case> cases{
        {"another sheet", on.name, "C8",
         "请返回参数并光标选中拟显示或隐藏的评估表名称，再使用本快捷键 Ctrl+D。 ",
         forms::vbOKOnly | forms::vbExclamation},
        {"row 3", "参数", "B3", outside, forms::vbOKOnly},
        {"below the list", "参数", "B95", outside, forms::vbOKOnly},
    };
    for (const auto& c : cases) {
        World w;
        w.open();
        w.select(c.sheet, c.cell);
        w.okTo();
        workbook::ToggleTableVisibility(w.cx);
        ASSERT_EQ(w.ui.shown().size(), 1u) << c.what;
        EXPECT_EQ(w.ui.shown()[0].text, c.message) << c.what;
        EXPECT_EQ(w.ui.shown()[0].title, "提示") << c.what;
        EXPECT_EQ(w.ui.shown()[0].style, c.style) << c.what;
        EXPECT_EQ(w.value("参数", at("F", on.row)), Variant("√")) << c.what;
        EXPECT_TRUE(shown(w, on.name)) << c.what;
    }
}

TEST(ToggleTableVisibility, EndsSilentlyOutsideProjects)
{
    shell::CommandTable table;
    workbook::registerCommands(table);
    {
        World w;
        w.open("往来询证函.xlt");
        w.select("参数", "B4");
        EXPECT_TRUE(table.run("ToggleTableVisibility", w.cx).completed());
        EXPECT_EQ(w.value("参数", "F4"), Variant());
    }
    {
        World w;
        w.app.Workbooks().Add();
        EXPECT_FALSE(table.run("ToggleTableVisibility", w.cx).completed());
        EXPECT_TRUE(w.ui.shown().empty());
    }
}

TEST(ShowAllTables, PutsEveryListedTableInUseAndLeavesProtectionOff)
{
    World w;
    w.open();
    const auto off = firstDetail(false);
    const long last = listEnd(w);
    w.poke("参数", "B" + std::to_string(last), Variant()); // a gap in the list: marked all the same
    workbook::ShowAllTables(w.cx);
    for (long r = 4; r <= last; ++r) {
        EXPECT_EQ(w.value("参数", at("F", r)), Variant("√")) << r;
        EXPECT_EQ(colourOf(w, at("B", r)), 3) << r;
    }
    EXPECT_TRUE(shown(w, off.name));
    EXPECT_EQ(w.value("参数", at("F", last + 1)), Variant());
    EXPECT_EQ(projtest::guardOf(w.protection("参数")), Guard::Off);
    EXPECT_FALSE(w.workbookProtection().structureLocked());
}

// The dialog over a new project; the table list's rows as the dialog shows them.
struct Dialog
{
    World w;
    Form1* form = nullptr;

    explicit Dialog(const std::function<void(World&)>& before = {})
    {
        w.open();
        if (before) before(w);
        workbook::ChooseDetailTables(w.cx);
        form = w.ui.find<Form1>();
    }
    std::vector<int> selected() const
    {
        std::vector<int> out;
        for (int i = 0; i < form->List1.listCount(); ++i)
            if (form->List1.selected(i)) out.push_back(i);
        return out;
    }
};

TEST(ChooseDetailTables, ListsTheTablesWithThoseInUseSelected)
{
    Dialog d;
    ASSERT_NE(d.form, nullptr);
    EXPECT_TRUE(d.form->visible());
    EXPECT_EQ(d.form->caption(), "选择评估表");
    const auto list = templates::projectTables();
    ASSERT_EQ(d.form->List1.listCount(), static_cast<int>(list.entries.size()));
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        EXPECT_EQ(d.form->List1.list(static_cast<int>(i)), list.entries[i].tab);
        EXPECT_EQ(d.form->List1.selected(static_cast<int>(i)), list.entries[i].inUse) << list.entries[i].tab;
    }
    EXPECT_FALSE(d.w.cx.hasExcelApp());
}

TEST(ChooseDetailTables, ListStopsAtTheFirstEmptyName)
{
    Dialog d([](World& w) { w.poke("参数", "B7", Variant()); });
    EXPECT_EQ(d.form->List1.listCount(), 3);
    for (int i = 0; i < 3; ++i)
        d.form->List1.setSelected(i, true);
    d.w.ui.click(d.form->Command1);
    EXPECT_EQ(d.w.ui.find<Form1>(), nullptr);
    EXPECT_EQ(d.w.value("参数", "F6"), Variant("√"));
    const auto off = firstDetail(false);
    EXPECT_EQ(d.w.value("参数", at("F", off.row)), Variant()); // beyond the gap: untouched
}

TEST(ChooseDetailTables, AllButtonSelectsThenClears)
{
    Dialog d([](World& w) { w.poke("参数", "F4", Variant()); });
    const int n = d.form->List1.listCount();
    d.w.ui.click(d.form->Command2);
    EXPECT_EQ(static_cast<int>(d.selected().size()), n);
    d.w.ui.click(d.form->Command2);
    EXPECT_TRUE(d.selected().empty());
}

TEST(ChooseDetailTables, WithDataSelectsTablesWhoseSettingsSayTheyHoldData)
{
    const auto off = firstDetail(false);
    Dialog d([&](World& w) {
        workbook::unprotectSheet(w.sheet("cs"));
        w.sheet("cs").Range("U4:U" + std::to_string(listEnd(w))).ClearContents();
        w.poke("cs", at("U", off.row), 1);
        w.poke("cs", "U5", "有");
    });
    const std::vector<int> expected{1, static_cast<int>(off.row - 4)};
    d.w.ui.tick(d.form->Check1, true);
    ASSERT_EQ(d.w.ui.find<Form1>(), d.form);
    EXPECT_EQ(d.selected(), expected);
    d.w.ui.click(d.form->Command2); // change the selection, then clear the box
    d.w.ui.tick(d.form->Check1, false);
    EXPECT_EQ(d.selected(), expected);
}

// 资产减值准备 counts as holding data only for amounts typed into its input blocks: its 小计 row
// sums them in every project.
TEST(ChooseDetailTables, WithDataCountsTheImpairmentTableByItsInputBlocks)
{
    int row = 0;
    ASSERT_NE(templates::projectTables().find("资产减值准备", &row), nullptr);
    struct Case
    {
        const char* what;
        const char* cell;
        bool selected;
    };
    const std::vector<Case> cases{
        {"a new project", nullptr, false},
        {"an amount in the first block", "C8", true},
        {"an amount in the second block", "D30", true},
    };
    for (const auto& c : cases) {
        Dialog d([&](World& w) {
            if (c.cell) w.poke("资产减值准备", c.cell, 1200.0);
        });
        d.w.ui.tick(d.form->Check1, true);
        EXPECT_EQ(d.form->List1.selected(row - 4), c.selected) << c.what;
    }
}

TEST(ChooseDetailTables, OkWritesTheChoiceAndProtectsAgain)
{
    const auto on = firstDetail(true);
    const auto off = firstDetail(false);
    Dialog d;
    d.form->List1.setSelected(static_cast<int>(on.row - 4), false);
    d.form->List1.setSelected(static_cast<int>(off.row - 4), true);
    d.w.select(on.name); // the user wandered off while the dialog was open
    d.w.ui.click(d.form->Command1);
    auto& w = d.w;
    EXPECT_EQ(w.ui.find<Form1>(), nullptr);
    EXPECT_EQ(w.app.ActiveSheet().Name(), "参数");
    EXPECT_EQ(w.value("参数", at("F", on.row)), Variant());
    EXPECT_EQ(colourOf(w, at("B", on.row)), 1);
    EXPECT_FALSE(shown(w, on.name));
    EXPECT_EQ(w.value("参数", at("F", off.row)), Variant("√"));
    EXPECT_EQ(colourOf(w, at("B", off.row)), 3);
    EXPECT_TRUE(shown(w, off.name));
    EXPECT_EQ(projtest::guardOf(w.protection("参数")), Guard::Options);
    EXPECT_TRUE(w.workbookProtection().structureLocked());
    EXPECT_TRUE(w.app.Visible().boolean());
}

TEST(ChooseDetailTables, CancelLeavesTheWorkbookAlone)
{
    const auto off = firstDetail(false);
    Dialog d;
    d.w.ui.click(d.form->Command2);
    d.w.ui.click(d.form->Command3);
    EXPECT_EQ(d.w.ui.find<Form1>(), nullptr);
    EXPECT_EQ(d.w.value("参数", at("F", off.row)), Variant());
    EXPECT_FALSE(shown(d.w, off.name));
}

// Entries map to rows by position: in another project they would switch the wrong tables.
TEST(ChooseDetailTables, AnotherWorkbookActiveAtOkOrWithDataClosesTheDialogUntouched)
{
    for (bool viaOk : {true, false}) {
        Dialog d;
        d.w.ui.click(d.form->Command2); // select all
        auto other = d.w.open("收益法.xlt");
        std::vector<Variant> before;
        for (long r = 4; r <= listEnd(d.w); ++r)
            before.push_back(d.w.value("参数", at("F", r)));
        if (viaOk)
            d.w.ui.click(d.form->Command1);
        else
            d.w.ui.tick(d.form->Check1, true);
        EXPECT_EQ(d.w.ui.find<Form1>(), nullptr) << viaOk;
        for (long r = 4; r <= listEnd(d.w); ++r)
            EXPECT_EQ(d.w.value("参数", at("F", r)), before[static_cast<std::size_t>(r - 4)])
                << viaOk << " row " << r;
        EXPECT_TRUE(other.Name() == d.w.app.ActiveWorkbook().Name());
    }
}

TEST(ChooseDetailTables, RefusesLettersAndNonProjects)
{
    for (const char* templateName : {"往来询证函.xlt"}) {
        World w;
        w.open(templateName);
        w.okTo();
        workbook::ChooseDetailTables(w.cx);
        ASSERT_EQ(w.ui.shown().size(), 1u);
        EXPECT_EQ(w.ui.shown()[0].text, " 非标准项目表！  ");
        EXPECT_EQ(w.ui.find<Form1>(), nullptr);
    }
    World w;
    w.open();
    w.poke("cs", "D1", "苇舟评估 ");
    w.okTo();
    workbook::ChooseDetailTables(w.cx);
    EXPECT_EQ(w.ui.shown().size(), 1u);
    EXPECT_EQ(w.ui.find<Form1>(), nullptr);
}

} // namespace
