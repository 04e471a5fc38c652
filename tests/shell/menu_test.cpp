#include "fixture.h"

#include "app/commands.h"
#include "shell/about.h"
#include "shell/launcher.h"
#include "shell/menu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using shelltest::World;

// The shell's own commands, which the program's main registers beside the window they act on.
const std::set<std::string> kProgramOwn = {"OpenHelpFile", "ShowAbout", "CloseToolbarWindow",
                                           "OpenReportTemplateTool"};

std::set<std::string> everyCommandName()
{
    std::set<std::string> names;
    for (const auto& item : shell::menuItems())
        if (!item.command.empty()) names.emplace(item.command);
    for (const auto& button : shell::toolbarButtons())
        if (!button.command.empty()) names.emplace(button.command);
    for (char key : {'D', 'E', 'R', 'B'})
        names.emplace(*shell::hotkeyCommand(key));
    return names;
}

TEST(Menu, EveryItemButtonAndHotkeyReachesARegisteredCommand)
{
    shell::CommandTable table;
    app::registerSubsystemCommands(table);
    for (const auto& name : everyCommandName())
        EXPECT_TRUE(kProgramOwn.count(name) || table.contains(name)) << name;
}

// A table that records which command ran and whether the application was visible then.
struct Recorder
{
    shell::CommandTable table;
    std::vector<std::string> ran;
    std::vector<bool> visible;
    Recorder()
    {
        for (const auto& name : everyCommandName())
            table.add(name, [this, name](shell::Context& cx) {
                ran.push_back(name);
                visible.push_back(cx.hasExcelApp() && cx.excelApp().Visible().boolean());
            });
    }
};

TEST(Menu, SubmenuTitlesAndSeparatorsRunNothing)
{
    World w;
    Recorder r;
    const auto items = shell::menuItems();
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (shell::opensSubmenu(i)) titles.emplace_back(items[i].caption);
        if (shell::opensSubmenu(i) || items[i].separator()) {
            EXPECT_TRUE(shell::runMenuItem(items[i], r.table, w.cx).completed());
        }
    }
    EXPECT_TRUE(r.ran.empty());
    const std::vector<std::string> expected = {"项目",         "新建",        "批量函证",   "编辑",
                                               "计算调查分析", "生成计算表",  "导出勘查表", "参数刷新",
                                               "撰写评估报告", "撤销系统保护"};
    EXPECT_EQ(titles, expected);
}

const shell::MenuItem& item(std::string_view caption)
{
    for (const auto& i : shell::menuItems())
        if (i.caption == caption) return i;
    throw std::out_of_range(std::string(caption));
}

TEST(Menu, VisibleFirstAndTheFailureRules)
{
    struct Case
    {
        const char* what;
        bool menu;
        const char* name; // caption or toolbar key
        bool officeRuns;
        const char* ran; // "" when nothing ran
        bool visible;
    };
    const Case cases[] = {
        {"menu 标准项目 leaves the application as it is", true, "标准项目", true, "NewProjectWorkbook",
         false},
        {"toolbar 新建 makes it visible first", false, "xj", true, "NewProjectWorkbook", true},
        {"menu 插入一行", true, "插入一行", true, "InsertTableRow", false},
        {"menu 项目备份 makes it visible", true, "项目备份", true, "BackupProject", true},
        {"menu 建立评估表目录 attaches only", true, "建立评估表目录", true, "BuildContentsSheet", false},
        {"menu 项目备份 without an office ends at attaching", true, "项目备份", false, "", false},
        {"menu 更新页眉页脚 without an office ends at attaching", true, "更新页眉页脚", false, "", false},
        {"menu 标准项目 without an office still runs", true, "标准项目", false, "NewProjectWorkbook", false},
        {"toolbar 增加页数 without an office starts a visible one", false, "zjys", false, "AddPages", true},
        {"toolbar 打开 without an office runs without one", false, "dk", false, "OpenExistingWorkbook",
         false},
        {"toolbar 主菜单 runs nothing", false, "zhuyaogongneng", true, "", false},
        {"toolbar keys are case-sensitive", false, "XJ", true, "", false},
    };
    for (const auto& c : cases) {
        World w;
        Recorder r;
        if (c.officeRuns) w.office.create();
        const auto run = c.menu ? shell::runMenuItem(item(c.name), r.table, w.cx)
                                : shell::runToolbarButton(c.name, r.table, w.cx);
        if (std::string(c.ran).empty()) {
            EXPECT_TRUE(r.ran.empty()) << c.what;
            EXPECT_TRUE(w.ui.messages().empty()) << c.what;
        } else {
            EXPECT_TRUE(run.completed()) << c.what;
            ASSERT_EQ(r.ran, std::vector<std::string>{c.ran}) << c.what;
            EXPECT_EQ(r.visible[0], c.visible) << c.what;
        }
    }
}

TEST(Menu, ToolbarAfterTheApplicationQuitStartsANewVisibleOne)
{
    World w;
    Recorder r;
    w.office.create();
    ASSERT_TRUE(shell::runToolbarButton("xj", r.table, w.cx).completed());
    // the user ends the application (文件 > 退出); the program still holds its reference
    w.office.quit(w.office.instances().front());
    ASSERT_TRUE(w.cx.hasExcelApp());
    ASSERT_TRUE(shell::runToolbarButton("xj", r.table, w.cx).completed());
    ASSERT_EQ(r.ran.size(), 2u);
    EXPECT_TRUE(r.visible[1]) << "新建 ran on no visible application";
    ASSERT_EQ(w.office.instances().size(), 1u);
    EXPECT_TRUE(w.office.instances().front()->visible());
    EXPECT_TRUE(w.cx.excelApp().Visible().boolean());
}

TEST(Menu, ExitPromptNoLeavesEverythingYesReleasesTheApplicationAndItsWorkbooksStay)
{
    World w;
    auto app = office::xl::Application(w.office.create());
    app.Workbooks().Add();
    w.ui.answerMsgBox(forms::vbNo);
    EXPECT_FALSE(shell::confirmExit(w.cx));
    EXPECT_TRUE(w.cx.hasExcelApp());
    w.ui.answerMsgBox(forms::vbYes);
    EXPECT_TRUE(shell::confirmExit(w.cx));
    EXPECT_FALSE(w.cx.hasExcelApp());
    EXPECT_EQ(w.ui.messages(),
              (std::vector<std::string>{"是否退出苇舟资产评估系统？", "是否退出苇舟资产评估系统？"}));
    EXPECT_EQ(w.cx.attachExcel().Workbooks().Count(), 1);
}

TEST(Launcher, NoStartsNothingYesStartsTheToolFromTheProgramFolderEachTime)
{
    World w;
    std::vector<std::string> started;
    auto start = [&](const std::vector<std::string>& command) {
        started.push_back(command.at(0));
        return true;
    };
    w.ui.answerMsgBox(forms::vbNo);
    shell::OpenReportTemplateTool(w.cx, start);
    EXPECT_TRUE(started.empty());
    w.ui.answerMsgBox(forms::vbYes);
    w.ui.answerMsgBox(forms::vbYes);
    shell::OpenReportTemplateTool(w.cx, start);
    shell::OpenReportTemplateTool(w.cx, start);
    EXPECT_EQ(started, (std::vector<std::string>{"/opt/weizhou/范稿", "/opt/weizhou/范稿"}));
    ASSERT_EQ(w.ui.messages().size(), 3u);
    EXPECT_EQ(w.ui.messages()[0].rfind("本操作用户将进行自定义评估范稿", 0), 0u);
}

TEST(Launcher, AToolThatCannotStartIsNamedInOneMessage)
{
    World w;
    w.ui.answerMsgBox(forms::vbYes);
    w.ui.answerMsgBox(forms::vbOK);
    shell::OpenReportTemplateTool(w.cx, [](const std::vector<std::string>&) { return false; });
    ASSERT_EQ(w.ui.messages().size(), 2u);
    EXPECT_NE(w.ui.messages()[1].find("无法启动范稿程序：/opt/weizhou/范稿"), std::string::npos)
        << w.ui.messages()[1];
}

TEST(Launcher, StartDetachedTellsAMissingProgram)
{
    EXPECT_FALSE(platform::startDetached({"/nonexistent/范稿"}));
    EXPECT_TRUE(platform::startDetached({"/bin/true"}));
}

} // namespace
