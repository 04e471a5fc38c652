#include "support/project_world.h"

#include "office/excel/services.h"
#include "templates/save.h"
#include "workbook/commands.h"
#include "workbook/consolidation.h"
#include "workbook/openers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace xl = office::xl;
using office::Variant;
using workbook::WorkbookKind;

class ScratchFolder
{
  public:
    ScratchFolder()
    {
        std::random_device random;
        path_ = fs::temp_directory_path() / ("wz-openers-" + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string path() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

// A program folder holding the templates as files, written once for the whole test program.
const ScratchFolder& programFolder()
{
    static const ScratchFolder folder;
    static const bool written = [] {
        for (const auto& info : templates::allTemplates()) {
            auto engine = std::make_shared<office::calc::FormulaEngine>();
            auto book = templates::buildTemplate(info, engine);
            engine->calculate();
            templates::saveTemplate(*book, folder.file(std::string(info.fileName)));
        }
        return true;
    }();
    (void)written;
    return folder;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The office as it runs on the desk: its workbooks come from files, the templates from the program
// folder given.
struct DiskWorld
{
    explicit DiskWorld(const std::string& folder, bool officeRunning = true)
        : cx{connection, ui, ui, folder, clock}
    {
        ui.onFailure([](const std::string& m) { ADD_FAILURE() << m; });
        if (officeRunning) app = xl::Application(office.create());
    }

    forms::ScriptedUi ui;
    shell::FixedClock clock{45292.5};
    office::excel::Office office{office::excel::OfficeServices{
        std::make_shared<projtest::EngineWithFormulas>(), office::excel::diskWorkbookFiles(),
        std::make_shared<office::excel::OfficeDialogHost>(ui), "11.0"}};
    shell::InProcessOffice connection{office};
    shell::Context cx;
    xl::Application app;

    xl::Workbook openProject() { return app.Workbooks().Add(programFolder().file("评估项目表.xlt")); }
    xl::Application running() { return xl::Application(office.attach()); }
    long workbookCount() { return running().Workbooks().Count(); }
    std::string activeWorkbook() { return running().ActiveWorkbook().Name(); }
};

// ---- the template openers ----

struct Opener
{
    const char* procedure;
    std::function<void(shell::Context&)> run;
    const char* templateFile;
    const char* newName; // the first new workbook from it
    std::function<bool(const xl::Application&)> isOfItsKind;
};

const std::vector<Opener>& skippingOpeners()
{
    static const std::vector<Opener> openers{
        {"NewMarketApproachWorkbook", workbook::NewMarketApproachWorkbook, "市场法.xlt", "市场法1",
         [](const xl::Application& a) { return workbook::hasKind(a, WorkbookKind::MarketApproach); }},
        {"NewIncomeApproachWorkbook", workbook::NewIncomeApproachWorkbook, "收益法.xlt", "收益法1",
         [](const xl::Application& a) { return workbook::hasKind(a, WorkbookKind::IncomeApproach); }},
        {"NewDeclarationWorkbook", workbook::NewDeclarationWorkbook, "苇舟申报表.xlt", "苇舟申报表1",
         [](const xl::Application& a) { return workbook::hasKind(a, WorkbookKind::Declaration); }},
        {"NewChecklistWorkbook", workbook::NewChecklistWorkbook, "资料清单.xlt", "资料清单1",
         [](const xl::Application& a) { return a.ActiveWorkbook().Name() == "资料清单1"; }},
    };
    return openers;
}

std::vector<Opener> allOpeners()
{
    auto all = skippingOpeners();
    all.insert(all.begin(),
               {"NewProjectWorkbook", [](shell::Context& cx) { workbook::NewProjectWorkbook(cx); },
                "评估项目表.xlt", "评估项目表1",
                [](const xl::Application& a) { return workbook::hasKind(a, WorkbookKind::Standard); }});
    return all;
}

TEST(TemplateOpeners, EachMakesANewUnsavedWorkbookOfItsKindAndLeavesTheTemplateAlone)
{
    for (const auto& o : allOpeners()) {
        SCOPED_TRACE(o.procedure);
        DiskWorld w(programFolder().path());
        w.app.Workbooks().Add();
        const std::string templatePath = programFolder().file(o.templateFile);
        const std::string before = readAll(templatePath);

        o.run(w.cx);
        EXPECT_EQ(w.activeWorkbook(), o.newName);
        EXPECT_TRUE(o.isOfItsKind(w.app));
        EXPECT_EQ(w.app.ActiveWorkbook().Path(), "") << "made from the template, never saved";
        EXPECT_TRUE(w.app.Visible().boolean());

        o.run(w.cx); // a second call gives a second workbook, not the template itself
        EXPECT_EQ(w.workbookCount(), 3);
        EXPECT_NE(w.activeWorkbook(), o.newName);
        EXPECT_EQ(w.app.ActiveWorkbook().Path(), "");
        EXPECT_EQ(readAll(templatePath), before);
        EXPECT_TRUE(w.ui.shown().empty());
    }
}

TEST(TemplateOpeners, NewProjectWorkbookTellsWhetherAWorkbookWasMade)
{
    {
        DiskWorld w(programFolder().path());
        EXPECT_TRUE(workbook::NewProjectWorkbook(w.cx));
    }
    {
        SCOPED_TRACE("no office running: nothing at all happens");
        DiskWorld w(programFolder().path(), false);
        EXPECT_FALSE(workbook::NewProjectWorkbook(w.cx));
        EXPECT_FALSE(w.office.isRunning());
        EXPECT_FALSE(w.cx.hasExcelApp());
    }
    {
        SCOPED_TRACE("template missing: the first failure ends it before Excel is made visible");
        ScratchFolder empty;
        DiskWorld w(empty.path());
        w.app.Workbooks().Add();
        EXPECT_FALSE(workbook::NewProjectWorkbook(w.cx));
        EXPECT_EQ(w.workbookCount(), 1);
        EXPECT_FALSE(w.app.Visible().boolean());
    }
}

TEST(TemplateOpeners, SkippingOpenersStartAnOfficeWhenNoneRunsAndShowItWhenTheTemplateIsMissing)
{
    for (const auto& o : skippingOpeners()) {
        SCOPED_TRACE(o.procedure);
        {
            DiskWorld w(programFolder().path(), false);
            o.run(w.cx);
            ASSERT_TRUE(w.office.isRunning());
            EXPECT_EQ(w.activeWorkbook(), o.newName);
            EXPECT_TRUE(w.running().Visible().boolean());
        }
        {
            ScratchFolder empty;
            DiskWorld w(empty.path());
            auto mine = w.openProject();
            o.run(w.cx);
            EXPECT_EQ(w.workbookCount(), 1);
            EXPECT_EQ(w.activeWorkbook(), mine.Name());
            EXPECT_TRUE(w.app.Visible().boolean());
            EXPECT_TRUE(w.ui.shown().empty());
        }
    }
}

// The user ended the spreadsheet application while the program still held it: nothing opens into
// the instance that is gone. A step that uses the reference starts a new application instead (an
// ended one counts as none), and what opens there is shown: nothing lands where nobody would ever
// see it.
TEST(TemplateOpeners, NothingOpensIntoAQuitInstance)
{
    struct Case
    {
        const char* what;
        std::function<void(shell::Context&)> run;
        bool asks = false; // the consolidation asks first; the user says Yes
        bool opens = false; // the template opens in a new instance
    };
    std::vector<Case> cases;
    for (const auto& o : allOpeners()) {
        const bool skips = std::any_of(skippingOpeners().begin(), skippingOpeners().end(),
                                       [&](const Opener& s) { return std::string(s.procedure) == o.procedure; });
        cases.push_back({o.procedure, o.run, false, skips});
    }
    cases.push_back({"OpenExistingWorkbook", workbook::OpenExistingWorkbook});
    cases.push_back(
        {"StartConsolidation", [](shell::Context& cx) { workbook::StartConsolidation(cx, {}); }, true});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DiskWorld w(programFolder().path());
        w.cx.attachExcel();
        auto& quit = dynamic_cast<office::excel::Application&>(*w.app.object());
        w.office.quit(w.office.attach());
        if (c.asks) w.ui.answerMsgBox(forms::vbYes);
        if (std::string(c.what) == "OpenExistingWorkbook") w.ui.cancelOpenFile();
        c.run(w.cx);
        EXPECT_TRUE(quit.workbooks().empty());
        for (const auto& app : w.office.instances())
            EXPECT_TRUE(app->visible() || app->workbooks().empty()) << "a workbook nobody sees";
        if (c.opens) {
            ASSERT_EQ(w.office.instances().size(), 1u);
            EXPECT_EQ(w.office.instances().front()->workbooks().size(), 1u);
        }
        EXPECT_FALSE(w.cx.excelApp().is(w.app)) << "the reference still holds the quit instance";
    }
}

TEST(TemplateOpeners, SheetGeneratorOpenersPassTheirFailureToTheCaller)
{
    const std::vector<std::pair<const char*, void (*)(shell::Context&)>> openers{
        {"NewSurveyCalcWorkbook", workbook::NewSurveyCalcWorkbook},
        {"NewRealEstateCostWorkbook", workbook::NewRealEstateCostWorkbook},
    };
    for (const auto& [name, run] : openers) {
        SCOPED_TRACE(name);
        {
            DiskWorld w(programFolder().path(), false);
            EXPECT_THROW(run(w.cx), office::Error);
            EXPECT_FALSE(w.office.isRunning());
        }
        {
            ScratchFolder empty;
            DiskWorld w(empty.path());
            auto mine = w.openProject();
            EXPECT_THROW(run(w.cx), office::Error);
            EXPECT_EQ(w.activeWorkbook(), mine.Name()) << "no new workbook is active";
            EXPECT_FALSE(w.app.Visible().boolean());
        }
    }
}

// ---- the open dialog ----

TEST(OpenExistingWorkbook, WhatTheUserPicksBecomesTheActiveWorkbook)
{
    ScratchFolder files;
    const std::string saved = files.file("项目甲.xlsx");
    {
        DiskWorld w(programFolder().path());
        w.openProject().SaveAs(saved);
    }
    DiskWorld w(programFolder().path());
    w.app.Workbooks().Add();
    w.ui.answerOpenFile(saved);
    workbook::OpenExistingWorkbook(w.cx);
    EXPECT_EQ(w.activeWorkbook(), "项目甲.xlsx");
    EXPECT_TRUE(workbook::isProjectWorkbook(w.app));
    EXPECT_TRUE(w.app.Visible().boolean());
    ASSERT_EQ(w.ui.shown().size(), 1u);
    EXPECT_EQ(w.ui.shown()[0].kind, forms::ShownKind::OpenFile);
}

TEST(OpenExistingWorkbook, CancelledOrUnreadableChangesNothingButVisibility)
{
    ScratchFolder files;
    const std::string junk = files.file("坏文件.xlsx");
    std::ofstream(junk) << "not a workbook";
    const std::vector<std::pair<const char*, std::function<void(forms::ScriptedUi&)>>> cases{
        {"cancelled", [](forms::ScriptedUi& ui) { ui.cancelOpenFile(); }},
        {"unreadable file", [&](forms::ScriptedUi& ui) { ui.answerOpenFile(junk); }},
    };
    for (const auto& [what, answer] : cases) {
        SCOPED_TRACE(what);
        DiskWorld w(programFolder().path());
        auto mine = w.openProject();
        answer(w.ui);
        workbook::OpenExistingWorkbook(w.cx);
        EXPECT_EQ(w.workbookCount(), 1);
        EXPECT_EQ(w.activeWorkbook(), mine.Name());
        EXPECT_TRUE(w.app.Visible().boolean());
    }
}

// ---- the file test ----

TEST(CheckFileExists, OnlyAPlainVisibleFileCounts)
{
    ScratchFolder f;
    std::ofstream(f.file("汇总项目表.xlt")) << "x";
    std::ofstream(f.file(".隐藏.xlt")) << "x";
    fs::create_directories(f.file("文件夹.xlt"));
    struct Case
    {
        std::string path;
        bool exists;
    };
    const std::vector<Case> cases{
        {f.file("汇总项目表.xlt"), true},
        {f.file("没有.xlt"), false},
        {f.file("文件夹.xlt"), false},
        {f.file(".隐藏.xlt"), false},
        {f.file("汇总*.xlt"), true},
        {f.file("*.xl?"), true},
        {f.file(".隐*"), false},
        {f.file("文件*"), false},
        {f.file("没有/汇总项目表.xlt"), false},
        {f.path() + "/", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(workbook::CheckFileExists(c.path), c.exists) << "'" << c.path << "'";
}

// ---- consolidation ----

// Makes a visible sheet other than "参数" the active one; gives its name.
std::string selectAnotherSheet(const xl::Workbook& book)
{
    auto sheets = book.Worksheets();
    for (long i = 1; i <= sheets.Count(); ++i) {
        auto ws = sheets(i);
        if (ws.Name() != "参数" && office::vb::CLng(ws.Visible()) == -1) {
            ws.Select();
            return ws.Name();
        }
    }
    throw std::logic_error("no other visible sheet");
}

constexpr const char* kAskNewSummary = "当前表不是标准的合并汇总表，是否创建一个全新的合并汇总表？   \n\n"
                                       "点击“否”取消创建。这时需要手动查找并打开然后在使用本功能。  ";
constexpr const char* kSummaryTemplateMissing =
    "对不起！该项目模板“汇总项目表.xlt”可能已被删除或者名称被更改。\n\n"
    "请手动查找并打开，如果下载压缩包也不存在该文件，请与作者联系。";

// The program's command table with a stand-in for the consolidation dialog that notes where it was
// shown.
struct Commands
{
    shell::CommandTable table;
    std::vector<std::string> dialogShownOn; // "workbook!sheet"

    explicit Commands(bool withDialog = true)
    {
        workbook::registerCommands(table);
        if (withDialog)
            table.add(std::string(workbook::kShowConsolidationDialog), [this](shell::Context& cx) {
                auto app = cx.excelApp();
                dialogShownOn.push_back(app.ActiveWorkbook().Name() + "!" + app.ActiveSheet().Name());
            });
    }
    void run(shell::Context& cx) { EXPECT_TRUE(table.run("StartConsolidation", cx).completed()); }
};

TEST(StartConsolidation, InASummaryWorkbookShowsTheDialogOnTheParameterSheetWithoutAsking)
{
    DiskWorld w(programFolder().path());
    auto summary = w.app.Workbooks().Add(programFolder().file("汇总项目表.xlt"));
    w.openProject();
    summary.Activate();
    selectAnotherSheet(summary);
    Commands commands;
    commands.run(w.cx);
    EXPECT_EQ(commands.dialogShownOn, std::vector<std::string>{summary.Name() + "!参数"});
    EXPECT_TRUE(w.ui.shown().empty());
    EXPECT_EQ(w.workbookCount(), 2);
}

struct NotSummary
{
    const char* what;
    std::function<void(DiskWorld&)> setUp;
};

const std::vector<NotSummary>& notSummaries()
{
    static const std::vector<NotSummary> cases{
        {"standard project", [](DiskWorld& w) { w.openProject(); }},
        {"workbook without cs", [](DiskWorld& w) { w.app.Workbooks().Add(); }},
        {"no workbook open", [](DiskWorld&) {}},
    };
    return cases;
}

void expectAsked(const DiskWorld& w)
{
    ASSERT_FALSE(w.ui.shown().empty());
    const auto& asked = w.ui.shown()[0];
    EXPECT_EQ(asked.text, kAskNewSummary);
    EXPECT_EQ(asked.title, "通知");
    EXPECT_EQ(asked.style, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton1);
}

TEST(StartConsolidation, ElsewhereAsksAndNoChangesNothing)
{
    for (const auto& c : notSummaries()) {
        SCOPED_TRACE(c.what);
        DiskWorld w(programFolder().path());
        c.setUp(w);
        const long before = w.workbookCount();
        w.ui.answerMsgBox(forms::vbNo);
        Commands commands;
        commands.run(w.cx);
        expectAsked(w);
        EXPECT_EQ(w.ui.shown().size(), 1u);
        EXPECT_EQ(w.workbookCount(), before);
        EXPECT_TRUE(commands.dialogShownOn.empty());
    }
}

TEST(StartConsolidation, YesMakesANewSummaryWorkbookAndShowsTheDialog)
{
    for (const auto& c : notSummaries()) {
        SCOPED_TRACE(c.what);
        DiskWorld w(programFolder().path());
        c.setUp(w);
        const long before = w.workbookCount();
        w.ui.answerMsgBox(forms::vbYes);
        Commands commands;
        commands.run(w.cx);
        expectAsked(w);
        EXPECT_EQ(w.workbookCount(), before + 1);
        EXPECT_EQ(w.activeWorkbook(), "汇总项目表1");
        EXPECT_TRUE(workbook::hasKind(w.app, WorkbookKind::Summary));
        EXPECT_EQ(w.app.ActiveSheet().Name(), "参数");
        EXPECT_TRUE(w.app.Visible().boolean());
        EXPECT_EQ(commands.dialogShownOn, std::vector<std::string>{"汇总项目表1!参数"});
    }
}

TEST(StartConsolidation, YesWithTheTemplateMissingSaysSoAndMakesNothing)
{
    ScratchFolder empty;
    DiskWorld w(empty.path());
    auto mine = w.openProject();
    w.ui.answerMsgBox(forms::vbYes);
    w.ui.answerMsgBox(forms::vbOK);
    Commands commands;
    commands.run(w.cx);
    ASSERT_EQ(w.ui.shown().size(), 2u);
    const auto& said = w.ui.shown()[1];
    EXPECT_EQ(said.text, kSummaryTemplateMissing);
    EXPECT_EQ(said.title, "提示");
    EXPECT_EQ(said.style, forms::vbOKOnly | forms::vbExclamation);
    EXPECT_EQ(w.workbookCount(), 1);
    EXPECT_EQ(w.activeWorkbook(), mine.Name());
    EXPECT_TRUE(commands.dialogShownOn.empty());
}

TEST(StartConsolidation, UnreadableTemplateLeavesTheUsersWorkbookAlone)
{
    ScratchFolder folder;
    std::ofstream(folder.file("汇总项目表.xlt")) << "not a workbook";
    DiskWorld w(folder.path());
    auto mine = w.openProject();
    const std::string sheetBefore = selectAnotherSheet(mine);
    w.ui.answerMsgBox(forms::vbYes);
    Commands commands;
    commands.run(w.cx);
    EXPECT_EQ(w.workbookCount(), 1);
    EXPECT_EQ(w.activeWorkbook(), mine.Name());
    EXPECT_EQ(w.app.ActiveSheet().Name(), sheetBefore);
    EXPECT_TRUE(commands.dialogShownOn.empty());
}

TEST(StartConsolidation, WithoutTheDialogStillPreparesTheSummaryWorkbook)
{
    DiskWorld w(programFolder().path());
    w.ui.answerMsgBox(forms::vbYes);
    Commands commands(false);
    commands.run(w.cx);
    EXPECT_EQ(w.activeWorkbook(), "汇总项目表1");
    EXPECT_EQ(w.app.ActiveSheet().Name(), "参数");
}

} // namespace
