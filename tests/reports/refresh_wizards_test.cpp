// The two refresh wizards: their forms as built, and what OK, help and the close box do, on
// projects made from the real templates with the scripted user interface.
#include "reports/commands.h"
#include "reports/refresh.h"
#include "reports/refresh_wizards.h"
#include "reports/report_world.h"
#include "shell/commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace reporttest;
using forms::TwipRect;

// Holds everything one test checks about a single wizard: the command that opens it, the form name
// it is found by, its caption and client size, the rectangles of its five controls, where the help
// button sits, its option texts and tab order, and the messages it shows. Each test loops over
// kWizards, so every expectation is checked for both wizards with one body.
struct WizardCase
{
    const char* command;
    const char* formName;
    const char* caption;
    int clientWidth, clientHeight;
    // Each rectangle is left, top, width, height, the four fields sameRect compares; frame is
    // Frame1, command1 is the OK button and command2 is the help button.
    TwipRect frame, option1, option2, command1, command2;
    // True when the help button's container is Frame1, false when it sits on the form itself with
    // a null container; the report wizard uses false and the description wizard true.
    bool helpInFrame;
    const char *option1Text, *option2Text;
    // Control names in the order wizard->tabOrder() yields them; the report wizard puts Command1
    // right after Frame1, the description wizard after the two options.
    std::vector<std::string> tabOrder;
    // Template the in-place case opens in a running word processor before choosing Option2, so the
    // placeholders it holds are there to refresh.
    const char* templateName;
    // Expected text of the last message box after a successful refresh with either option.
    const char* completion;
    // Shown when Option2 is chosen and no word processor is running.
    const char* noWordRunning;
    // Shown when OK is clicked with neither option set; the wizard stays open.
    const char* noChoice;
    // Title and text of the box the help button (Command2) shows.
    const char* helpTitle;
    const char* help;
};

const WizardCase kReport{
    "ShowReportRefreshWizard",
    "活动word文档刷新",
    "报告刷新向导",
    4350,
    1785,
    {120, 120, 4095, 975},
    {240, 240, 3135, 255},
    {240, 600, 3135, 255},
    {3000, 1200, 1095, 475},
    {3840, 240, 300, 320},
    false,
    "从系统模板中新建报告并进行刷新",
    "在目前已经打开的报告上进行刷新",
    {"Frame1", "Command1", "Option1", "Option2", "Command2"},
    "BG.dot",
    reports::kReportRefreshed,
    "没有运行WORD，请运行WORD并打开报告在使用本功能！",
    "当前用户没有选择任何刷新报告的类型！请重新选择或关闭该窗体。",
    "刷新报告方式详解",
    "刷新报告方式1：从系统模板中新建报告并进行刷新\n\n"
    "答：即系统自动从根目录下中建立一份全新的报告并进行刷新。这种刷新模式前提是用户在操作之前必须保证"
    "拟刷新的评估项目表是在打开的并处于激活的状态下，即可视的状态下进行操作。\n\n"
    "注意：该刷新方式需要关闭所有打开Word文档才能继续刷新。\n\n"
    "刷新报告方式2：在目前已经打开的报告上进行刷新\n\n"
    "答：由于用户可能已经采用了第一种刷新方式进行了刷新，但因为评估值的改变或者已经进行了大量的文字修改"
    "，可能需要在次刷新，那么该功能即可派上用场。在操作之前用户必须将拟刷新的报告打开并处于激活的状态，即"
    "在可视的状态下（切记：与第一种刷新方式不同，第一种方式是在项目表激活的状态下进行刷新，而第二种方式需"
    "要在报告激活的状态下才能进行刷新）。同时拟刷新的项目表需在打开的状态，为确保刷新顺利进行最好关闭其他"
    "无关的Excel表格和Word文档。以上步骤完成后即可进行刷新报告了。\n\n"
    "提示：如果刷新失败请关闭本系统和所有Excel及Word文档并重新启动即可。\n\n"
    "提示：什么是激活：激活就是在Excel表格或者Word文档打开并能够看得到情况下，而打开却不能可视的不能称作"
    "为激活。",
};

const WizardCase kDescription{
    "ShowDescriptionRefreshWizard",
    "刷新说明",
    "刷新说明向导",
    4455,
    1800,
    {120, 120, 4215, 975},
    {360, 240, 3255, 255},
    {360, 600, 3255, 255},
    {3000, 1200, 1215, 475},
    {3840, 120, 300, 320},
    true,
    "从系统模板中新建说明并进行刷新",
    "在目前已经打开的说明上进行刷新",
    {"Frame1", "Option1", "Option2", "Command1", "Command2"},
    "SM.dot",
    reports::kDescriptionRefreshed,
    "没有运行WORD，请运行WORD并打开说明在使用本功能！",
    "当前用户没有选择任何刷新说明的类型！请重新选择或关闭该窗体。",
    "刷新说明方式详解",
    "刷新说明方式1：从系统模板中新建说明并进行刷新\n\n"
    "答：即系统自动从根目录下中建立一份全新的说明并进行刷新。这种刷新模式前提是用户在操作之前必须保证"
    "拟刷新的评估项目表是在打开的并处于激活的状态下，即可视的状态下进行操作。\n\n"
    "注意：该刷新方式需要关闭所有打开Word文档才能继续刷新。\n\n"
    "刷新说明方式2：在目前已经打开的说明上进行刷新\n\n"
    "答：由于用户可能已经采用了第一种刷新方式进行了刷新，但因为评估值的改变或者已经进行了大量的文字修改"
    "，可能需要在次刷新，那么该功能即可派上用场。在操作之前用户必须将拟刷新的说明打开并处于激活的状态，即"
    "在可视的状态下（切记：与第一种刷新方式不同，第一种方式是在项目表激活的状态下进行刷新，而第二种方式需"
    "要在说明激活的状态下才能进行刷新）。同时拟刷新的项目表需在打开的状态，为确保刷新顺利进行最好关闭其他"
    "无关的Excel表格和Word文档。以上步骤完成后即可进行刷新说明了\n\n"
    "提示：如果该方式刷新失败请关闭本系统和所有Excel及Word文档并重新启动即可。\n\n"
    "提示：什么是激活：激活就是在Excel表格或者Word文档打开并能够看得到情况下，而打开却不能可视的不能称作"
    "为激活。",
};

// Iteration order for every test; each iteration builds its own WizardWorld, so nothing carries
// over from one wizard to the next.
const WizardCase* const kWizards[] = {&kReport, &kDescription};

// A world whose program registers the report commands, as the main program does.
struct WizardWorld : World
{
    // Filled by reports::registerCommands, so menu() opens a wizard by command name on the same
    // path the main program's menu takes.
    shell::CommandTable table;
    // The default project matches World's; passing an empty name opens no workbook, as
    // OpensWithoutASpreadsheetApplication does.
    explicit WizardWorld(const std::string& templateName = "评估项目表.xlt") : World(templateName)
    {
        reports::registerCommands(table);
    }
    // Fails the test whenever the named command does not report completion, so each call also
    // checks that opening or re-showing a wizard completes.
    void menu(const WizardCase& c) { EXPECT_TRUE(table.run(c.command, cx).completed()); }
    reports::RefreshWizard* wizard(const WizardCase& c)
    {
        // Null both when no form with that name is open and when the form is not a RefreshWizard;
        // the tests read null as "the wizard is closed".
        return dynamic_cast<reports::RefreshWizard*>(ui.findByName(c.formName));
    }
    // The control of the open wizard by name: the help button is a member of each wizard's own class.
    forms::Control& control(const WizardCase& c, const char* name) { return ui.control(c.formName, name); }
    // Walks the shown records from newest to oldest and returns the latest message box, or a
    // default-constructed Shown with empty text and title when none was shown.
    forms::Shown lastBox() const
    {
        for (auto it = ui.shown().rbegin(); it != ui.shown().rend(); ++it)
            if (it->kind == forms::ShownKind::MsgBox) return *it;
        return {};
    }
    // Counts the records of one kind; the comparison adds 0 or 1 per record.
    long formsShown(forms::ShownKind kind) const
    {
        long n = 0;
        for (const auto& s : ui.shown())
            n += s.kind == kind;
        return n;
    }
};

// Compares all four fields, so a control that moved or was resized fails even when the other
// fields agree.
bool sameRect(const TwipRect& a, const TwipRect& b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

TEST(RefreshWizards, FormsAsBuilt)
{
    for (const auto* c : kWizards) {
        SCOPED_TRACE(c->formName);
        WizardWorld w;
        // Releasing the spreadsheet application first means the check that it is attached after
        // the menu proves the wizard's load attached it.
        w.cx.releaseExcel();
        w.menu(*c);
        auto* wizard = w.wizard(*c);
        ASSERT_NE(wizard, nullptr);
        EXPECT_EQ(wizard->caption(), c->caption);
        EXPECT_EQ(wizard->clientWidth(), c->clientWidth);
        EXPECT_EQ(wizard->clientHeight(), c->clientHeight);
        EXPECT_TRUE(wizard->topMost());
        EXPECT_TRUE(wizard->visible());
        EXPECT_FALSE(wizard->modal());
        EXPECT_TRUE(w.cx.hasExcelApp()) << "the load attaches the spreadsheet application";

        EXPECT_EQ(wizard->Frame1.caption(), "选择");
        EXPECT_TRUE(sameRect(wizard->Frame1.rect(), c->frame));
        // Frame1 is placed on the form directly, while both options sit inside it.
        EXPECT_EQ(wizard->Frame1.container(), nullptr);
        EXPECT_EQ(wizard->Option1.caption(), c->option1Text);
        EXPECT_EQ(wizard->Option2.caption(), c->option2Text);
        EXPECT_TRUE(sameRect(wizard->Option1.rect(), c->option1));
        EXPECT_TRUE(sameRect(wizard->Option2.rect(), c->option2));
        EXPECT_EQ(wizard->Option1.container(), &wizard->Frame1);
        EXPECT_EQ(wizard->Option2.container(), &wizard->Frame1);
        EXPECT_EQ(wizard->Command1.caption(), "确定(&Y)");
        EXPECT_TRUE(sameRect(wizard->Command1.rect(), c->command1));

        // The help button is reached by name; the reference cast throws if that control is not a
        // CommandButton, which fails the test.
        auto& help = dynamic_cast<forms::CommandButton&>(w.control(*c, "Command2"));
        EXPECT_TRUE(sameRect(help.rect(), c->command2));
        EXPECT_EQ(help.container(), c->helpInFrame ? &wizard->Frame1 : nullptr);
        EXPECT_EQ(help.caption(), "");
        EXPECT_EQ(help.toolTipText(), "详细帮助信息");
        // The picture is the path programFile builds from the context's program folder, the same
        // file the Qt test sees load as a non-null icon.
        EXPECT_EQ(help.picture(), w.cx.programFile(reports::kHelpPicture));

        std::vector<std::string> order;
        for (const auto* control : wizard->tabOrder())
            order.push_back(control->name());
        EXPECT_EQ(order, c->tabOrder);

        // One group, nothing preset.
        EXPECT_FALSE(wizard->Option1.value());
        EXPECT_FALSE(wizard->Option2.value());
        // Clicking Option2 and then Option1 must leave only Option1 set, which shows the two
        // options form one exclusive group.
        w.ui.click(wizard->Option2);
        w.ui.click(wizard->Option1);
        EXPECT_TRUE(wizard->Option1.value());
        EXPECT_FALSE(wizard->Option2.value());
    }
}

TEST(RefreshWizards, TheHelpPictureIsASixteenPixelImageInTheProgramFolder)
{
    std::ifstream in(std::filesystem::path(WZ_PROGRAM_DIR) / reports::kHelpPicture);
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header, "/* XPM */");
    std::string line;
    // Skips the XPM declaration lines up to the first quoted line, the values string whose first
    // two numbers are width and height; "16 16 " therefore means a 16-by-16 image. A missing file
    // leaves header empty and fails the first check.
    while (std::getline(in, line) && !line.starts_with('"')) {
    }
    EXPECT_TRUE(line.starts_with("\"16 16 ")) << line;
}

TEST(RefreshWizards, TheMenuShowsOneWizardAndTheCloseBoxEndsIt)
{
    for (const auto* c : kWizards) {
        SCOPED_TRACE(c->formName);
        WizardWorld w;
        w.menu(*c);
        auto* first = w.wizard(*c);
        ASSERT_NE(first, nullptr);
        // Setting Option2 gives the open wizard state that a fresh one would not have.
        w.ui.click(first->Option2);
        // With the spreadsheet application released, a second load would attach it again, so
        // hasExcelApp staying false below shows the wizard was re-shown, not reloaded.
        w.cx.releaseExcel();
        w.menu(*c);
        EXPECT_EQ(w.wizard(*c), first);
        EXPECT_TRUE(first->Option2.value()) << "the wizard is shown as it is";
        EXPECT_FALSE(w.cx.hasExcelApp()) << "no second load";
        // Only one Form record in all, however many times the menu ran.
        EXPECT_EQ(w.formsShown(forms::ShownKind::Form), 1);

        // The close box ends the wizard with no message and without starting a word processor.
        w.ui.closeBox(*first);
        EXPECT_EQ(w.wizard(*c), nullptr);
        EXPECT_TRUE(w.ui.messages().empty());
        EXPECT_TRUE(w.word.instances().empty());

        // Reopening after the close gives a new wizard: both options cleared and still kept on
        // top.
        w.menu(*c);
        auto* fresh = w.wizard(*c);
        ASSERT_NE(fresh, nullptr);
        EXPECT_FALSE(fresh->Option1.value());
        EXPECT_FALSE(fresh->Option2.value());
        EXPECT_TRUE(fresh->topMost());
    }
}

TEST(RefreshWizards, OpensWithoutASpreadsheetApplication)
{
    for (const auto* c : kWizards) {
        SCOPED_TRACE(c->formName);
        // No workbook is opened, and the spreadsheet application the world created is attached and
        // quit, so the wizard's load has nothing to attach.
        WizardWorld w("");
        w.office.quit(w.office.attach());
        w.menu(*c);
        auto* wizard = w.wizard(*c);
        ASSERT_NE(wizard, nullptr);
        EXPECT_TRUE(wizard->visible());
        EXPECT_TRUE(wizard->topMost());
        EXPECT_FALSE(w.cx.hasExcelApp());
    }
}

TEST(RefreshWizards, OkWithoutAChoiceAndHelpBringTheWizardBackAsItWas)
{
    for (const auto* c : kWizards) {
        SCOPED_TRACE(c->formName);
        WizardWorld w;
        w.menu(*c);
        auto* wizard = w.wizard(*c);
        ASSERT_NE(wizard, nullptr);
        // Two rounds show that OK without a choice can be repeated: each round queues the OK
        // answer, gets the same refusal and leaves the same wizard open.
        for (int i = 0; i < 2; ++i) {
            w.ui.answerMsgBox(forms::vbOK);
            w.ui.click(wizard->Command1);
            ASSERT_EQ(w.wizard(*c), wizard);
            EXPECT_TRUE(wizard->visible());
            EXPECT_FALSE(wizard->Option1.value() || wizard->Option2.value());
            const auto box = w.lastBox();
            EXPECT_EQ(box.text, c->noChoice);
            EXPECT_EQ(box.title, "提示");
            EXPECT_EQ(box.style, forms::vbInformation);
        }

        // Choosing Option2 before help lets the check below show that reading the help keeps the
        // choice.
        w.ui.click(wizard->Option2);
        w.ui.answerMsgBox(forms::vbOK);
        w.ui.click(w.control(*c, "Command2"));
        const auto box = w.lastBox();
        EXPECT_EQ(box.text, c->help);
        EXPECT_EQ(box.title, c->helpTitle);
        EXPECT_EQ(box.style, forms::vbOKOnly);
        EXPECT_EQ(w.wizard(*c), wizard);
        EXPECT_TRUE(wizard->visible());
        EXPECT_TRUE(wizard->Option2.value());
        EXPECT_TRUE(w.word.instances().empty());
    }
}

// OK with a mode chosen: the wizard is gone first, then the refresh or the refusal.
TEST(RefreshWizards, OkWithAModeClosesTheWizardThenRefreshesOrRefuses)
{
    for (const auto* c : kWizards) {
        SCOPED_TRACE(c->formName);
        // Opens the wizard, clicks the named option, queues OK for the box that follows and clicks
        // OK; the wizard must already be gone, whatever the refresh then does.
        const auto choose = [&](WizardWorld& w, const char* option) {
            w.menu(*c);
            auto* wizard = w.wizard(*c);
            ASSERT_NE(wizard, nullptr);
            w.ui.click(w.control(*c, option));
            w.ui.answerMsgBox(forms::vbOK);
            w.ui.click(wizard->Command1);
            EXPECT_EQ(w.wizard(*c), nullptr);
        };
        const auto lastBox = [](WizardWorld& w) { return w.lastBox(); };
        {
            // Option1 with nothing running: the refresh starts one instance, fills the new
            // document and does not leave the context holding it.
            SCOPED_TRACE("new document, no word processor running");
            WizardWorld w;
            choose(w, "Option1");
            ASSERT_EQ(w.word.instances().size(), 1u);
            auto doc = w.instance(0).ActiveDocument();
            EXPECT_EQ(doc.Content().Text().find("【"), std::string::npos);
            EXPECT_EQ(lastBox(w).text, c->completion);
            EXPECT_FALSE(w.cx.hasWordApp());
        }
        {
            // Option1 while an instance with no documents runs: the refusal asks to close all
            // documents, no second instance starts and no document is added.
            SCOPED_TRACE("new document while one runs without documents");
            WizardWorld w;
            auto running = w.connection.createWord();
            choose(w, "Option1");
            EXPECT_EQ(lastBox(w).text, reports::kCloseAllDocuments);
            EXPECT_EQ(lastBox(w).title, "苇舟评估 Ver 4.0");
            EXPECT_EQ(lastBox(w).style, forms::vbInformation);
            EXPECT_EQ(w.word.instances().size(), 1u);
            EXPECT_EQ(running.Documents().Count(), 0);
            EXPECT_TRUE(w.cx.hasWordApp());
            EXPECT_TRUE(w.cx.wordApp().is(running)) << "WordApp is left on the running instance";
        }
        {
            // Option2 with nothing running: the wizard's own message and no instance started.
            SCOPED_TRACE("open document, no word processor running");
            WizardWorld w;
            choose(w, "Option2");
            EXPECT_EQ(lastBox(w).text, c->noWordRunning);
            EXPECT_EQ(lastBox(w).title, "苇舟评估 Ver 4.0");
            EXPECT_EQ(lastBox(w).style, forms::vbInformation);
            EXPECT_TRUE(w.word.instances().empty());
        }
        {
            // Here no box is expected, so no answer is queued and choose() is not used; the wizard
            // closes, nothing is shown and the running instance gains no document.
            SCOPED_TRACE("open document while one runs without documents: nothing to refresh");
            WizardWorld w;
            auto running = w.connection.createWord();
            w.menu(*c);
            w.ui.click(w.control(*c, "Option2"));
            w.ui.click(w.wizard(*c)->Command1);
            EXPECT_EQ(w.wizard(*c), nullptr);
            EXPECT_TRUE(w.ui.messages().empty());
            EXPECT_EQ(running.Documents().Count(), 0);
            EXPECT_TRUE(w.cx.wordApp().is(running));
        }
        {
            // The company name poked into 参数 reaches the document body and the second section's
            // header, the single open document is refreshed rather than a new one made, and
            // exactly one message, the completion, is shown.
            SCOPED_TRACE("open document refreshed in place");
            WizardWorld w;
            w.poke("参数", 5, 8, Variant("甲公司"));
            auto running = w.connection.createWord();
            auto doc = running.Documents().Add(w.cx.programFile(c->templateName));
            choose(w, "Option2");
            EXPECT_EQ(running.Documents().Count(), 1);
            EXPECT_EQ(doc.Content().Text().find("【"), std::string::npos);
            EXPECT_NE(doc.Content().Text().find("甲公司"), std::string::npos);
            EXPECT_EQ(headerText(doc, 2), "甲公司资产评估报告");
            EXPECT_EQ(lastBox(w).text, c->completion);
            EXPECT_EQ(w.ui.messages().size(), 1u);
            EXPECT_FALSE(w.cx.hasWordApp());
        }
    }
}

} // namespace
