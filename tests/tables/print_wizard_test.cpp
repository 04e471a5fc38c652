#include "support/project_world.h"

#include "forms/constants.h"
#include "tables/form16.h"
#include "tables/pages.h"
#include "tables/print_wizard.h"

#include <string>
#include <vector>

namespace {

using forms::MsgIcon;
using office::Variant;
using office::excel::PrintRecorder;
using projtest::World;
using Names = std::vector<std::string>;

const std::string kLf = "\n";

// What the print list offers for a new project: every row to the end of the list marked in F.
Names offered()
{
    const auto list = templates::projectTables();
    Names out;
    for (const auto& e : list.entries)
        if (e.inUse) out.push_back(std::string(e.tab));
    return out;
}

struct PrintWorld : World
{
    std::shared_ptr<PrintRecorder> printer;
    int subtotalRuns = 0;
    shell::Command addAllSubtotals = [this](shell::Context&) { ++subtotalRuns; };

    explicit PrintWorld(const std::string& version = "11.0")
    {
        ui.onFailure([](const std::string& m) { ADD_FAILURE() << m; });
        office.services().version = version;
        open();
        printer = projtest::recordPrintJobs(*this);
    }
    tables::Form16* form16() { return ui.find<tables::Form16>(); }
    tables::Form16& openedList()
    {
        ui.show<tables::Form16>(forms::vbModeless, cx);
        return *form16();
    }
    void run() { tables::RunPrintWizard(cx, addAllSubtotals); }
    void answer(std::initializer_list<int> answers)
    {
        for (int a : answers)
            ui.answerMsgBox(a);
    }
    std::vector<std::string> titles() const
    {
        std::vector<std::string> out;
        for (const auto& s : ui.shown())
            if (s.kind == forms::ShownKind::MsgBox) out.push_back(s.title);
        return out;
    }
    bool fixed(const std::string& sheetName)
    {
        const auto& ps = projtest::pageSetupOf(*this, sheetName);
        return ps.scaleWithDocHeaderFooter && !ps.alignMarginsHeaderFooter;
    }
};

// ---- the print list ----

struct ButtonStates
{
    bool right, allRight, left, allLeft, print;
    friend bool operator==(const ButtonStates&, const ButtonStates&) = default;
};

ButtonStates statesOf(const tables::Form16& f)
{
    return {f.Command1.enabled(), f.Command5.enabled(), f.Command6.enabled(), f.Command7.enabled(),
            f.Command3.enabled()};
}

std::ostream& operator<<(std::ostream& os, const ButtonStates& s)
{
    return os << "> " << s.right << " >> " << s.allRight << " < " << s.left << " << " << s.allLeft << " 打印 "
              << s.print;
}

TEST(Form16, ListsTheTablesInUseAndMovesThemBetweenTheLists)
{
    const Names all = offered();
    ASSERT_GE(all.size(), 4u);
    const auto rest = [&](std::size_t from) {
        return Names(all.begin() + static_cast<long>(from), all.end());
    };
    struct Case
    {
        const char* what;
        std::function<void(World&, tables::Form16&)> act;
        Names list1, list2;
        ButtonStates buttons;
    };
    const std::vector<Case> cases{
        {"opened", [](World&, tables::Form16&) {}, all, {}, {true, true, false, false, false}},
        {"> three times takes the first three in list order",
         [](World& w, tables::Form16& f) {
             for (int i = 0; i < 3; ++i)
                 w.ui.click(f.Command1);
         },
         rest(3),
         {all[0], all[1], all[2]},
         {true, true, true, true, true}},
        {"> takes the selected entry",
         [](World& w, tables::Form16& f) {
             w.ui.select(f.List1, 2);
             w.ui.click(f.Command1);
         },
         [&] {
             Names n = all;
             n.erase(n.begin() + 2);
             return n;
         }(),
         {all[2]},
         {true, true, true, true, true}},
        {"< puts the name back at the end",
         [](World& w, tables::Form16& f) {
             w.ui.click(f.Command1);
             w.ui.click(f.Command6);
         },
         [&] {
             Names n = rest(1);
             n.push_back(all[0]);
             return n;
         }(),
         {},
         {true, true, false, false, false}},
        {">> then << restores the order",
         [](World& w, tables::Form16& f) {
             w.ui.click(f.Command5);
             w.ui.click(f.Command7);
         },
         all,
         {},
         {true, true, false, false, false}},
        {">> empties the left list",
         [](World& w, tables::Form16& f) { w.ui.click(f.Command5); },
         {},
         all,
         {false, false, true, true, true}},
        {"<< puts the chosen names first",
         [](World& w, tables::Form16& f) {
             w.ui.select(f.List1, 1);
             w.ui.click(f.Command1);
             w.ui.click(f.Command5);
             w.ui.click(f.Command7);
         },
         [&] {
             Names n{all[1], all[0]};
             n.insert(n.end(), all.begin() + 2, all.end());
             return n;
         }(),
         {},
         {true, true, false, false, false}},
    };
    for (const auto& c : cases) {
        PrintWorld w;
        auto& f = w.openedList();
        c.act(w, f);
        EXPECT_EQ(f.List1.items(), c.list1) << c.what;
        EXPECT_EQ(f.List2.items(), c.list2) << c.what;
        EXPECT_EQ(statesOf(f), c.buttons) << c.what;
        EXPECT_TRUE(f.Command2.enabled() && f.Command4.enabled()) << c.what;
    }
}

TEST(Form16, ListsEveryMarkedRowEvenPastAnEmptyName)
{
    PrintWorld w;
    const auto list = templates::projectTables();
    const Names all = offered();
    // A marked row without a name is listed as an empty entry and does not end the walk.
    w.poke("参数", "B" + std::to_string(list.rowOf(1)), "");
    auto& f = w.openedList();
    Names expected = all;
    expected[1] = "";
    EXPECT_EQ(f.List1.items(), expected);
    EXPECT_EQ(f.List1.listIndex(), 0);
}

TEST(Form16, PrintsTheChosenTablesInTheOrderChosenAndCloses)
{
    PrintWorld w;
    const Names all = offered();
    auto& f = w.openedList();
    w.ui.select(f.List1, 6);
    w.ui.click(f.Command1);
    w.ui.click(f.Command1); // the first entry, nothing being selected
    w.ui.click(f.Command1);
    // The third chosen sheet is renamed after the list was filled: it is passed over.
    w.rename(all[1], "改名");
    w.ui.click(f.Command3);

    const auto jobs = w.printer->jobs(PrintRecorder::Kind::Print);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].sheet, all[6]);
    EXPECT_EQ(jobs[1].sheet, all[0]);
    for (const auto& job : jobs) {
        EXPECT_EQ(job.copies, 1);
        EXPECT_TRUE(job.collate);
        EXPECT_EQ(job.pageSetup, projtest::pageSetupOf(w, job.sheet)) << job.sheet;
        EXPECT_FALSE(job.pageSetup.printArea.empty()) << job.sheet;
    }
    EXPECT_EQ(w.app.ActiveSheet().Name(), all[0]);
    EXPECT_EQ(w.form16(), nullptr);
    // The next opening lists afresh.
    EXPECT_EQ(w.openedList().List2.listCount(), 0);
}

TEST(Form16, PreviewShowsTheChosenTablesThenTheDialogAgainOnTheParameterSheet)
{
    const Names all = offered();
    for (const int chosen : {0, 2}) {
        PrintWorld w;
        w.select(all[3]);
        auto& f = w.openedList();
        for (int i = 0; i < chosen; ++i)
            w.ui.click(f.Command1);
        w.ui.click(f.Command2);
        const auto previews = w.printer->jobs(PrintRecorder::Kind::Preview);
        ASSERT_EQ(previews.size(), static_cast<std::size_t>(chosen));
        for (int i = 0; i < chosen; ++i)
            EXPECT_EQ(previews[static_cast<std::size_t>(i)].sheet, all[static_cast<std::size_t>(i)]);
        ASSERT_NE(w.form16(), nullptr);
        EXPECT_TRUE(w.form16()->visible());
        EXPECT_EQ(w.form16()->List2.listCount(), chosen);
        EXPECT_EQ(w.app.ActiveSheet().Name(), "参数");
        EXPECT_TRUE(w.printer->jobs(PrintRecorder::Kind::Print).empty());
    }
}

TEST(Form16, WithNoTableInUseOpensEmptyWithPreviewAndCancelOnly)
{
    PrintWorld w;
    const auto list = templates::projectTables();
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        w.poke("参数", "F" + std::to_string(list.rowOf(i)), "");
    auto& f = w.openedList();
    EXPECT_EQ(f.List1.listCount(), 0);
    EXPECT_EQ(statesOf(f), (ButtonStates{false, false, false, false, false}));
    EXPECT_TRUE(f.Command2.enabled() && f.Command4.enabled());
}

TEST(Form16, ASecondPrintCommandShowsTheOpenListAsItStands)
{
    PrintWorld w;
    w.poke("cs", "F1", "收益法");
    w.run();
    ASSERT_NE(w.form16(), nullptr);
    w.ui.click(w.form16()->Command1);
    w.run();
    EXPECT_EQ(w.form16()->List2.listCount(), 1);
    EXPECT_TRUE(w.ui.messages().empty());
}

TEST(Form16, CancelClosesWithoutPrinting)
{
    PrintWorld w;
    auto& f = w.openedList();
    w.ui.click(f.Command5);
    w.ui.click(f.Command4);
    EXPECT_EQ(w.form16(), nullptr);
    EXPECT_TRUE(w.printer->jobs().empty());
}

// ---- the wizard ----

std::string startQuestion()
{
    return "套打评估明细表即将开始。但在套打评估表之前,本程序将要进行必要的准备工作。是否继续？" + kLf + kLf +
           "点“是”根据提示进行下一步；" + kLf + kLf + "点“否”取消打印。" + kLf;
}

std::string stepOne(const std::string& edition)
{
    return "经过检测，发现您目前使用的EXCEL是" + edition +
           "版本,打印时页眉页脚将出现错位现象，因此系统将进行必要的修正，这需要占用您几秒钟的时间。" + kLf +
           kLf + "点“是”系统将自动进行修正（推荐）；" + kLf + kLf + "点“否”忽略本项修正，进入下一步。" + kLf;
}

const std::string kStepTwo = "本步骤将对已显示的评估表全部进行添加小计，为了更好的打印效果这很有必要。" +
                             kLf + kLf + "是否进行下一步？" + kLf + kLf + "点“是”全部进行添加小计（推荐）；" +
                             kLf + kLf + "点“否”忽略本项操作，进入下一步。" + kLf;
const std::string kStepThree = "本步骤将对已显示的评估表全部进行刷新数据，为了更好的打印效果这很有必要。" +
                               kLf + kLf + "即将参数页所有基本项目信息全部刷新至页眉页脚。是否进行下一步？" +
                               kLf + kLf + "点“是”进行参数刷新（推荐）；" + kLf + kLf +
                               "点“否”忽略本项操作，进入下一步。" + kLf;

TEST(RunPrintWizard, AsksTheStepOneQuestionOfTheVersionThenStepsTwoAndThree)
{
    struct Case
    {
        std::string version;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases{
        {"11.0", {startQuestion(), kStepTwo, kStepThree}},
        {"12.0", {startQuestion(), stepOne("EXCEL2007"), kStepTwo, kStepThree}},
        {"14.0", {startQuestion(), stepOne("EXCEL2010"), kStepTwo, kStepThree}},
        {"15.0", {startQuestion(), kStepTwo, kStepThree}},
    };
    const Names all = offered();
    for (const auto& c : cases) {
        PrintWorld w(c.version);
        w.select(all[6]);
        w.answer({forms::vbYes});
        if (c.messages.size() == 4) w.answer({forms::vbNo});
        w.answer({forms::vbNo, forms::vbNo});
        w.run();
        EXPECT_EQ(w.ui.messages(), c.messages) << c.version;
        std::vector<std::string> titles{"打印向导", "打印向导之二", "打印向导之三"};
        if (c.messages.size() == 4) titles.insert(titles.begin() + 1, "打印向导之一");
        EXPECT_EQ(w.titles(), titles) << c.version;
        EXPECT_EQ(w.ui.shown().front().icon(), MsgIcon::Question);
        EXPECT_EQ(w.ui.shown()[1].icon(), MsgIcon::None);
        // Nothing answered Yes: the print list opens on 参数, nothing fixed or added.
        EXPECT_EQ(w.app.ActiveSheet().Name(), "参数") << c.version;
        EXPECT_FALSE(w.fixed(all[6])) << c.version;
        EXPECT_EQ(w.subtotalRuns, 0);
        ASSERT_NE(w.form16(), nullptr) << c.version;
        EXPECT_TRUE(w.form16()->visible());
    }
}

TEST(RunPrintWizard, YesToEveryStepFixesAddsSubtotalsAndRewritesHeaders)
{
    PrintWorld w("12.0");
    const Names all = offered();
    const auto list = templates::projectTables();
    w.poke("参数", "E" + std::to_string(list.rowOf(6)), "评估员甲");
    w.answer({forms::vbYes, forms::vbYes, forms::vbYes, forms::vbYes});
    w.run();
    for (const auto& name : all)
        EXPECT_TRUE(w.fixed(name)) << name;
    EXPECT_FALSE(w.fixed("参数"));
    EXPECT_EQ(w.subtotalRuns, 1);
    EXPECT_NE(projtest::pageSetupOf(w, all[6]).centerFooter.find("评估员甲"), std::string::npos);
    EXPECT_EQ(w.app.ActiveSheet().Name(), "参数");
    EXPECT_NE(w.form16(), nullptr);
}

TEST(RunPrintWizard, StepTwoAddsPageSubtotalsToTheTablesInUseAndTheFootersStillCount)
{
    PrintWorld w;
    const auto list = templates::projectTables();
    int cashRow = 0;
    list.find("现金", &cashRow);
    const std::string r = std::to_string(cashRow);
    w.select("现金");
    ASSERT_TRUE(tables::AddPage(w.cx) && tables::AddPage(w.cx));
    w.answer({forms::vbYes, forms::vbYes, forms::vbYes});
    tables::RunPrintWizard(w.cx);

    EXPECT_EQ(w.value("cs", "K" + r), Variant(true));
    EXPECT_EQ(w.value("cs", "I" + r), Variant(3.0));
    // Subtotal rows change no page count: the table after 现金 starts three pages later.
    const long cashFirst = office::vb::CLng(w.value("cs", "S" + r));
    const std::string next = office::vb::CStr(w.value("参数", "B" + std::to_string(cashRow + 1)));
    EXPECT_NE(
        projtest::pageSetupOf(w, "现金").rightFooter.find("第&P+" + std::to_string(cashFirst - 1) + "页"),
        std::string::npos);
    EXPECT_NE(projtest::pageSetupOf(w, next).rightFooter.find("第&P+" + std::to_string(cashFirst + 2) + "页"),
              std::string::npos);
    EXPECT_EQ(w.app.ActiveSheet().Name(), "参数");
    EXPECT_NE(w.form16(), nullptr);
}

TEST(RunPrintWizard, TheFixPassesOverATableWhoseSheetCannotBeSelected)
{
    PrintWorld w("14.0");
    const Names all = offered();
    const auto list = templates::projectTables();
    // The sheet of the first table is gone under its listed name: 参数 is active when its turn comes.
    w.rename(all[0], "改名");
    // The list ends at the first empty name.
    w.poke("参数", "B" + std::to_string(list.rowOf(8)), "");
    w.answer({forms::vbYes, forms::vbYes, forms::vbNo, forms::vbNo});
    w.run();
    EXPECT_FALSE(w.fixed("改名"));
    EXPECT_TRUE(w.fixed(all[1]));
    EXPECT_TRUE(w.fixed(all[7]));
    EXPECT_FALSE(w.fixed(all[9]));
    // 参数, active before the missing table, keeps its own settings.
    EXPECT_FALSE(w.fixed("参数"));
    EXPECT_EQ(w.app.ActiveSheet().Name(), all[7]);
}

TEST(RunPrintWizard, RefusalsByKindAndWhenEveryTableIsHidden)
{
    struct Case
    {
        const char* what;
        std::string cell;
        Variant value;
        std::string message, title;
        MsgIcon icon;
        std::string activeAfter;
        bool listOpens;
    };
    const std::vector<Case> cases{
        {"not a project", "D1", "x", " 非标准项目表！  ", "提示", MsgIcon::Exclamation, "现金", false},
        {"letters", "B1", "询证函", "当前表不提供套打功能，请使用Excel自带的打印功能进行打印！", "提示",
         MsgIcon::None, "现金", false},
        {"summary", "A1", "汇总", "当前表不提供套打功能，请使用Excel自带的打印功能进行打印！", "提示",
         MsgIcon::None, "现金", false},
        {"all hidden", "A3", 0L,
         "所有评估表格全部处于隐藏状态，打印无法继续！请将拟打印的表格处于显示状态在进行打印。", "通知",
         MsgIcon::Exclamation, "参数", false},
        {"income approach", "F1", "收益法", "", "", MsgIcon::None, "现金", true},
        {"market approach", "F1", "市场法", "", "", MsgIcon::None, "现金", true},
    };
    for (const auto& c : cases) {
        PrintWorld w("12.0");
        w.poke("cs", c.cell, c.value);
        w.select("现金");
        if (!c.message.empty()) w.okTo();
        w.run();
        if (c.message.empty()) {
            EXPECT_TRUE(w.ui.messages().empty()) << c.what;
        } else {
            ASSERT_EQ(w.ui.messages(), std::vector<std::string>{c.message}) << c.what;
            EXPECT_EQ(w.ui.shown().front().title, c.title) << c.what;
            EXPECT_EQ(w.ui.shown().front().icon(), c.icon) << c.what;
        }
        EXPECT_EQ(w.app.ActiveSheet().Name(), c.activeAfter) << c.what;
        EXPECT_EQ(w.form16() != nullptr, c.listOpens) << c.what;
    }
}

TEST(RunPrintWizard, NoToTheStartQuestionEndsOnTheParameterSheet)
{
    PrintWorld w("12.0");
    w.select("现金");
    w.answer({forms::vbNo});
    w.run();
    EXPECT_EQ(w.ui.messages(), std::vector<std::string>{startQuestion()});
    EXPECT_EQ(w.app.ActiveSheet().Name(), "参数");
    EXPECT_EQ(w.form16(), nullptr);
}

TEST(FixHeaderFooterForExcelVersion, NoticeAndFixByVersion)
{
    const std::string lower = "当前表格版本为EXCEL2003或更低版本，无需任何修正。";
    const auto notice = [](const std::string& edition) {
        return "经过检测，发现您目前使用的EXCEL是" + edition +
               "版本,"
               "在打印时页眉页脚将出现错位现象，因此系统将进行必要的修正，这需要占用您几秒钟的时间。点击确定"
               "系统将自动进行修正。";
    };
    struct Case
    {
        std::string version;
        std::vector<std::string> messages;
        bool fixes;
    };
    const std::vector<Case> cases{
        {"9.0", {lower}, false},
        {"10.0", {lower}, false},
        {"11.0", {lower}, false},
        {"12.0", {notice("EXCEL2007")}, true},
        {"14.0", {notice("EXCEL2010")}, true},
        {"15.0", {}, false},
    };
    const Names all = offered();
    for (const auto& c : cases) {
        PrintWorld w(c.version);
        w.okTo(static_cast<int>(c.messages.size()));
        tables::FixHeaderFooterForExcelVersion(w.cx);
        EXPECT_EQ(w.ui.messages(), c.messages) << c.version;
        if (!c.messages.empty()) {
            EXPECT_EQ(w.ui.shown().front().title, forms::AppTitle) << c.version;
            EXPECT_EQ(w.ui.shown().front().icon(), MsgIcon::None) << c.version;
        }
        for (const auto& name : all)
            EXPECT_EQ(w.fixed(name), c.fixes) << c.version << " " << name;
    }
}

TEST(FixHeaderFooterForExcelVersion, RefusesAWorkbookThatIsNotAProject)
{
    PrintWorld w("12.0");
    w.poke("cs", "D1", "");
    w.okTo();
    tables::FixHeaderFooterForExcelVersion(w.cx);
    EXPECT_EQ(w.ui.messages(), std::vector<std::string>{"非标准评估项目表!无法继续。"});
    EXPECT_EQ(w.ui.shown().front().icon(), MsgIcon::Exclamation);
    EXPECT_EQ(w.ui.shown().front().title, forms::AppTitle);
    EXPECT_FALSE(w.fixed(offered().front()));
}

} // namespace
