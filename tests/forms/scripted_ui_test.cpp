#include "forms/scripted_ui.h"

#include "office/automation/failure.h"
#include "sample_forms.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace forms;
using forms::testing::LoggingForm;

namespace {
// Runs f and returns the message of the script failure it threw, or "" when it threw none.
std::string scriptFailure(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ScriptFailure& e) {
        return e.message;
    }
    return {};
}
} // namespace

TEST(ScriptedUi, MessageBoxReturnsTheQueuedButton)
{
    struct Case {
        const char* name;
        int style;
        std::function<void(ScriptedUi&)> queue;
        int result; // 0: a script failure
    };
    const std::vector<Case> cases = {
        {"OK", vbOKOnly, [](ScriptedUi& u) { u.answerMsgBox(vbOK); }, vbOK},
        {"Yes", vbYesNo | vbQuestion, [](ScriptedUi& u) { u.answerMsgBox(vbYes); }, vbYes},
        {"No", vbYesNo | vbQuestion, [](ScriptedUi& u) { u.answerMsgBox(vbNo); }, vbNo},
        {"Cancel of Yes/No/Cancel", vbYesNoCancel, [](ScriptedUi& u) { u.answerMsgBox(vbCancel); }, vbCancel},
        {"Esc on OK/Cancel is Cancel", vbOKCancel | vbInformation, [](ScriptedUi& u) { u.closeMsgBox(); }, vbCancel},
        {"Esc on OK only is OK", vbOKOnly, [](ScriptedUi& u) { u.closeMsgBox(); }, vbOK},
        {"Retry", vbRetryCancel, [](ScriptedUi& u) { u.answerMsgBox(vbRetry); }, vbRetry},
        {"Esc on Yes/No is impossible", vbYesNo, [](ScriptedUi& u) { u.closeMsgBox(); }, 0},
        {"Yes is no button of OK only", vbOKOnly, [](ScriptedUi& u) { u.answerMsgBox(vbYes); }, 0},
        {"Cancel is no button of Yes/No", vbYesNo, [](ScriptedUi& u) { u.answerMsgBox(vbCancel); }, 0},
        {"nothing queued", vbOKOnly, [](ScriptedUi&) {}, 0},
        {"an input box answer queued", vbOKOnly, [](ScriptedUi& u) { u.answerInputBox("1"); }, 0},
    };
    for (const auto& k : cases) {
        ScriptedUi ui;
        k.queue(ui);
        int result = 0;
        const auto failure = scriptFailure([&] { result = ui.msgBox("是否继续？", k.style, "提示"); });
        EXPECT_EQ(result, k.result) << k.name;
        EXPECT_EQ(failure.empty(), k.result != 0) << k.name << ": " << failure;
        EXPECT_EQ(ui.failures().size(), k.result != 0 ? 0u : 1u) << k.name;
        ASSERT_EQ(ui.shown().size(), 1u) << k.name;
        EXPECT_EQ(ui.shown()[0].style, k.style) << k.name;
    }
}

TEST(ScriptedUi, AMessageBoxWithoutAnswerFailsNamingTheMessage)
{
    ScriptedUi ui;
    const auto failure = scriptFailure([&] { ui.msgBox("非标准评估项目表!无法继续。", vbExclamation); });
    EXPECT_NE(failure.find("非标准评估项目表!无法继续。"), std::string::npos) << failure;
    EXPECT_NE(failure.find("苇舟评估 Ver 4.0"), std::string::npos) << failure;
    EXPECT_EQ(ui.failures(), std::vector<std::string>{failure});

    std::vector<std::string> told;
    ui.onFailure([&](const std::string& m) { told.push_back(m); });
    scriptFailure([&] { ui.msgBox("第二条"); });
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("第二条"), std::string::npos);
}

TEST(ScriptedUi, AScriptFailurePassesTheSkipRulesButStopsAtAnEventBoundary)
{
    ScriptedUi ui;
    int stepsAfter = 0;
    EXPECT_NE(scriptFailure([&] {
                  office::skip([&] { ui.msgBox("第一条"); });
                  ++stepsAfter;
              }),
              "");
    EXPECT_NE(scriptFailure([&] { (void)office::holds([&] { return ui.msgBox("第二条") == vbOK; }); }), "");
    EXPECT_EQ(stepsAfter, 0);

    // A click handler runs at its boundary: the program goes on, the failure stays on record.
    std::vector<std::string> log;
    auto* f = ui.show<LoggingForm>(vbModeless, log);
    f->OK.onClick([&] { ui.msgBox("第三条"); });
    ui.click(f->OK);
    ASSERT_EQ(ui.failures().size(), 3u);
    EXPECT_NE(ui.failures()[2].find("第三条"), std::string::npos);
}

TEST(ScriptedUi, RecordsTitlesButtonsAndIconsInOrder)
{
    ScriptedUi ui;
    ui.answerMsgBox(vbNo);
    ui.answerInputBox("3");
    ui.cancelInputBox();
    ui.acceptInputBoxDefault();
    ui.answerMsgBox(vbOK);
    EXPECT_EQ(ui.msgBox("是否退出苇舟资产评估系统？", vbYesNo | vbQuestion, "退出"), vbNo);
    EXPECT_EQ(ui.inputBox("请输入拟添加的页数，如省略默认值为1：", "增加页数", "1"), "3");
    EXPECT_EQ(ui.inputBox("请输入拟删除的页数，默认值为1：", "删除页数", "1"), "");
    EXPECT_EQ(ui.inputBox("请输入函证编序的起始号。点击取消默认值为1。", "函证编号", "1", 1), "1");
    EXPECT_EQ(ui.msgBox("第一行\n\n第二行"), vbOK);

    EXPECT_EQ(ui.transcript(),
              "MsgBox \"退出\" vbYesNo vbQuestion: \"是否退出苇舟资产评估系统？\" -> vbNo\n"
              "InputBox \"增加页数\": \"请输入拟添加的页数，如省略默认值为1：\" [1] -> \"3\"\n"
              "InputBox \"删除页数\": \"请输入拟删除的页数，默认值为1：\" [1] -> (cancel)\n"
              "InputBox \"函证编号\": \"请输入函证编序的起始号。点击取消默认值为1。\" [1 @1,] -> \"1\"\n"
              "MsgBox \"苇舟评估 Ver 4.0\" vbOKOnly: \"第一行\\n\\n第二行\" -> vbOK\n");
    EXPECT_EQ(ui.messages(), (std::vector<std::string>{"是否退出苇舟资产评估系统？", "第一行\n\n第二行"}));
    EXPECT_EQ(ui.shown()[0].icon(), MsgIcon::Question);
    EXPECT_EQ(ui.pendingAnswers(), 0u);
}

TEST(ScriptedUi, DefaultAndCancelButtons)
{
    struct Case {
        const char* name;
        std::function<void(ScriptedUi&, LoggingForm&)> act;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"Enter clicks the default button", [](ScriptedUi& u, LoggingForm& f) { u.pressEnter(f); }, {"OK_Click"}},
        {"Esc clicks the cancel button", [](ScriptedUi& u, LoggingForm& f) { u.pressEscape(f); },
         {"Cancel_Click", "QueryUnload 1", "Unload"}},
        {"a disabled default button ignores Enter",
         [](ScriptedUi& u, LoggingForm& f) { f.OK.setEnabled(false); u.pressEnter(f); }, {}},
        {"a new default button takes the role",
         [](ScriptedUi& u, LoggingForm& f) {
             f.Close.setDefault(true);
             EXPECT_FALSE(f.OK.isDefault());
             u.pressEnter(f);
         },
         {"Close_Click", "QueryUnload 1", "Unload", "after unload: Close"}},
        {"without a cancel button Esc does nothing",
         [](ScriptedUi& u, LoggingForm& f) { f.Cancel.setCancel(false); u.pressEscape(f); }, {}},
        {"an access key clicks its button", [](ScriptedUi& u, LoggingForm& f) { u.pressAccessKey(f, 'n'); },
         {"Cancel_Click", "QueryUnload 1", "Unload"}},
    };
    for (const auto& k : cases) {
        ScriptedUi ui;
        std::vector<std::string> log;
        auto* f = ui.show<LoggingForm>(vbModeless, log);
        log.clear();
        k.act(ui, *f);
        EXPECT_EQ(log, k.log) << k.name;
        EXPECT_TRUE(ui.failures().empty()) << k.name;
    }
}

TEST(ScriptedUi, TheUserCannotReachWhatIsDisabledHiddenOrClosed)
{
    struct Case {
        const char* name;
        std::function<void(ScriptedUi&, LoggingForm&)> act;
        const char* failureMentions;
    };
    const std::vector<Case> cases = {
        {"disabled button", [](ScriptedUi& u, LoggingForm& f) { f.OK.setEnabled(false); u.click(f.OK); }, "LoggingForm.OK"},
        {"hidden button", [](ScriptedUi& u, LoggingForm& f) { f.OK.setVisible(false); u.click(f.OK); }, "disabled or hidden"},
        {"hidden form", [](ScriptedUi& u, LoggingForm& f) { f.hide(); u.click(f.OK); }, "not shown"},
        {"no such access key", [](ScriptedUi& u, LoggingForm& f) { u.pressAccessKey(f, 'Q'); }, "Alt+Q"},
        {"no such form", [](ScriptedUi& u, LoggingForm&) { u.form("Form9"); }, "Form9"},
        {"no such control", [](ScriptedUi& u, LoggingForm&) { u.control("LoggingForm", "List1"); }, "List1"},
    };
    for (const auto& k : cases) {
        ScriptedUi ui;
        std::vector<std::string> log;
        auto* f = ui.show<LoggingForm>(vbModeless, log);
        log.clear();
        const auto failure = scriptFailure([&] { k.act(ui, *f); });
        EXPECT_NE(failure.find(k.failureMentions), std::string::npos) << k.name << ": " << failure;
        EXPECT_TRUE(log.empty()) << k.name;
    }
}

TEST(ScriptedUi, ModalFormsNeedAQueuedAction)
{
    struct Case {
        const char* name;
        std::function<void(ScriptedUi&)> queue;
        const char* failureMentions; // "" for none
    };
    const std::vector<Case> cases = {
        {"an action that closes the form", [](ScriptedUi& u) {
             u.onModalForm("LoggingForm", [&u](Form& f) { u.pressEscape(f); });
         }, ""},
        {"nothing queued", [](ScriptedUi&) {}, "modal form LoggingForm"},
        {"an action for another form", [](ScriptedUi& u) { u.onModalForm("Form5", [](Form&) {}); }, "Form5"},
        {"an action that leaves it open", [](ScriptedUi& u) { u.onModalForm("LoggingForm", [](Form&) {}); },
         "still open"},
        {"a message box answer queued", [](ScriptedUi& u) { u.answerMsgBox(vbOK); }, "message box answer"},
    };
    for (const auto& k : cases) {
        ScriptedUi ui;
        std::vector<std::string> log;
        k.queue(ui);
        const auto failure = scriptFailure([&] { ui.show<LoggingForm>(vbModal, log); });
        if (std::string(k.failureMentions).empty())
            EXPECT_EQ(failure, "") << k.name;
        else
            EXPECT_NE(failure.find(k.failureMentions), std::string::npos) << k.name << ": " << failure;
    }
}

TEST(ScriptedUi, AnswersTheOfficeDialogs)
{
    ScriptedUi ui;
    office::OfficeDialogs& dialogs = ui;
    ui.answerSaveAs("/tmp/申报表.xls");
    ui.answerReplace(office::ReplaceAnswer::No);
    ui.cancelOpenFile();
    ui.answerUpdateLinks(false);
    EXPECT_EQ(dialogs.saveAsFile({"项目.xls", "excel(*.xls), *.xls", ""}), "/tmp/申报表.xls");
    EXPECT_EQ(dialogs.confirmReplace("/tmp/申报表.xls"), office::ReplaceAnswer::No);
    EXPECT_EQ(dialogs.openFile({"", "工作表 (*.xls), *.xls", ""}), std::nullopt);
    EXPECT_FALSE(dialogs.updateLinks("汇总.xls"));
    EXPECT_EQ(ui.shown().back().text, "此工作簿包含到其他文件的链接。是否更新这些链接？");
    EXPECT_EQ(ui.shown().back().answer, "否");
    dialogs.printPreview({"项目.xls - 机器设备", nullptr});

    ui.answerOpenFile("/tmp/a.xls");
    const auto failure = scriptFailure([&] { dialogs.saveAsFile({}); });
    EXPECT_NE(failure.find("open dialog"), std::string::npos) << failure;

    std::vector<ShownKind> kinds;
    for (const auto& s : ui.shown())
        kinds.push_back(s.kind);
    EXPECT_EQ(kinds, (std::vector<ShownKind>{ShownKind::SaveAsFile, ShownKind::ConfirmReplace, ShownKind::OpenFile,
                                             ShownKind::UpdateLinks, ShownKind::PrintPreview,
                                             ShownKind::SaveAsFile}));
}
