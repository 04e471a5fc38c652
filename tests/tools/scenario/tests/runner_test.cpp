#include "runner.h"
#include "test_template.h"

#include "forms/controls.h"
#include "forms/list_controls.h"
#include "office/excel/handles.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using scenario::Harness;
using scenario::parseScript;

// A tiny command: asks whether to write, and writes the answer into the active cell.
void confirmAndWrite(shell::Context& cx)
{
    auto app = cx.attachExcel();
    const int answer = cx.ui().msgBox("是否写入？", forms::vbYesNo | forms::vbQuestion, "提示");
    app.ActiveCell().setValue(answer == forms::vbYes ? "是" : "否");
}

// A tiny dialog: pick an entry, tick a box, OK writes the choice into the active cell.
class PickForm : public forms::Form {
public:
    explicit PickForm(shell::Context& cx) : Form("PickForm"), cx_(cx)
    {
        setCaption("选择");
        List1.addItem("货币资金");
        List1.addItem("存货");
        Command1.setDefault(true);
        Command1.onClick([this] { Command1_Click(); });
    }
    forms::ListBox List1{*this, "List1", {120, 120, 2000, 1500}};
    forms::CheckBox Check1{*this, "Check1", {120, 1700, 2000, 300}, "全部"};
    forms::CommandButton Command1{*this, "Command1", {2300, 120, 1000, 400}, "确定"};

private:
    void Command1_Click()
    {
        cx_.attachExcel().ActiveCell().setValue(List1.text() + (Check1.value() ? "+全部" : ""));
        unload();
    }
    shell::Context& cx_;
};

struct RunnerTest : ::testing::Test {
    shell::CommandTable commands;
    RunnerTest()
    {
        commands.add("ConfirmAndWrite", confirmAndWrite);
        commands.add("PickTable", [](shell::Context& cx) { cx.ui().show<PickForm>(forms::vbModal, cx); });
        commands.add("ToggleTableVisibility", [](shell::Context& cx) {
            cx.attachExcel().ActiveCell().setValue("D");
        });
        commands.add("Fails", [](shell::Context& cx) { cx.attachExcel().ActiveSheet().Range("A8").setValue(1); });
    }

    scenario::ScenarioResult run(const std::string& text, std::string* transcript = nullptr)
    {
        Harness harness(commands);
        harness.addTemplate(scenario::kTestTemplateName, scenario::buildTestTemplate);
        std::ostringstream out;
        auto result = harness.run(parseScript(text, "test"), out);
        if (transcript)
            *transcript = out.str();
        return result;
    }
};

const std::string kScenario = R"(# make, type, answer, check
new 测试模板.xlt
select 货币资金 C8
type C8 100
select 货币资金 D8
answer msgbox yes
run ConfirmAndWrite
expect message "是否写入？" title 提示 buttons vbYesNo icon vbQuestion answer vbYes
expect value 货币资金!C8 100
expect value 货币资金!D8 是
select 货币资金 E9
answer msgbox no
run ConfirmAndWrite
expect message "是否写入？"
expect value E9 否
expect no-more-messages
)";

TEST_F(RunnerTest, MakesAWorkbookTypesAnswersAMessageAndChecksCells)
{
    std::string transcript;
    const auto result = run(kScenario, &transcript);
    EXPECT_TRUE(result.passed) << result.summary("test") << "\n" << transcript;
    EXPECT_NE(transcript.find("MsgBox \"提示\" vbYesNo vbQuestion: \"是否写入？\" -> vbYes"), std::string::npos)
        << transcript;
}

TEST_F(RunnerTest, AChangedExpectationFailsNamingItsStep)
{
    std::string changed = kScenario;
    changed.replace(changed.find("expect value E9 否"), std::string("expect value E9 否").size(),
                    "expect value E9 是");
    const auto result = run(changed);
    EXPECT_FALSE(result.passed);
    EXPECT_EQ(result.line, 15);
    EXPECT_EQ(result.step, "expect value E9 是");
    EXPECT_EQ(result.message, "E9 holds \"否\", expected 是");
    EXPECT_EQ(result.summary("test"), "FAIL test, line 15: expect value E9 是: E9 holds \"否\", expected 是");
}

// Each script fails at its last line, with a message that says what was wrong.
TEST_F(RunnerTest, UnmetStepsStopTheScenario)
{
    struct Case {
        const char* script;
        const char* message; // a part of the failure message
    };
    const Case cases[] = {
        {"new 测试模板.xlt\nselect 货币资金 C8\nrun ConfirmAndWrite", "no queued answer"},
        {"new 测试模板.xlt\nanswer msgbox ok\nselect 货币资金 C8\nrun ConfirmAndWrite", "not a button"},
        {"new 测试模板.xlt\nanswer msgbox yes", "never asked for"},
        {"new 测试模板.xlt\nrun AddPages", "no command is registered as AddPages"},
        {"new 测试模板.xlt\nselect 货币资金 A8\ntype A8 1", "refused the entry"},
        {"new 测试模板.xlt\nselect 货币资金 C8\ntype-refused C8 1", "accepted"},
        {"new 测试模板.xlt\nselect 存货", "error 1004"},
        {"new 测试模板.xlt\nexpect message \"x\"", "no further message"},
        {"new 测试模板.xlt\nexpect sheet cs visible", "sheet cs is hidden, expected visible"},
        {"new 测试模板.xlt\nexpect protection cs on formatting", "does not allow formatting"},
        {"new 测试模板.xlt\nexpect protection 参数 on password other", "another password"},
        {"new 测试模板.xlt\nexpect workbook-protection off", "is protected"},
        {"new 测试模板.xlt\nexpect value cs!D1 \"苇舟评估 \"", "holds \"苇舟评估\""},
        {"new 测试模板.xlt\nexpect value cs!B3 \"5\"", "holds 5"},
        {"new 测试模板.xlt\nexpect print-area 参数 $A$1", "is none"},
        {"new 测试模板.xlt\nform PickForm click Command1", "not open"},
        {"new 测试模板.xlt\npress Q", "no hotkey Ctrl+Q"},
        {"new 测试模板.xlt\npress E", "no command is registered as InsertTableRow"},
        {"office stop\nnew 测试模板.xlt", "error 429"},
        {"new 测试模板.xlt\nfrobnicate", "unknown step frobnicate"},
        {"new 缺少的模板.xlt", "could not be found"},
    };
    for (const auto& c : cases) {
        const std::string script = c.script;
        const auto result = run(script);
        const int lines = 1 + static_cast<int>(std::count(script.begin(), script.end(), '\n'));
        EXPECT_FALSE(result.passed) << script;
        EXPECT_EQ(result.line, lines) << script;
        EXPECT_NE(result.message.find(c.message), std::string::npos) << script << "\n→ " << result.message;
    }
}

TEST_F(RunnerTest, HotkeysRunTheirProcedures)
{
    const auto result = run("new 测试模板.xlt\nselect 货币资金 C9\npress d\nexpect value C9 D");
    EXPECT_TRUE(result.passed) << result.summary("test");
}

TEST_F(RunnerTest, ACommandEndedByAFailureIsNotedAndTheScenarioGoesOn)
{
    std::string transcript;
    const auto result = run("new 测试模板.xlt\nselect 货币资金 C9\nrun Fails\nexpect value A8 empty", &transcript);
    EXPECT_TRUE(result.passed) << result.summary("test");
    EXPECT_NE(transcript.find("ended by failure: error 1004"), std::string::npos) << transcript;
}

TEST_F(RunnerTest, ModalFormActionsAreQueuedAndDoneWhenTheFormShows)
{
    const auto passed = run(R"(new 测试模板.xlt
select 货币资金 C8
modal PickForm select List1 存货
modal PickForm tick Check1
modal PickForm click Command1
run PickTable
expect value C8 存货+全部
expect form PickForm closed
select 货币资金 C9
modal PickForm select List1 0
modal PickForm enter
run PickTable
expect value C9 货币资金
)");
    EXPECT_TRUE(passed.passed) << passed.summary("test");

    // An action that cannot be done fails at the step that queued it, although the command swallows it.
    const auto missing = run("new 测试模板.xlt\nselect 货币资金 C8\nmodal PickForm click Command9\nrun PickTable");
    EXPECT_FALSE(missing.passed);
    EXPECT_EQ(missing.line, 4);
    EXPECT_NE(missing.message.find("has no control Command9"), std::string::npos) << missing.message;

    // A visit that leaves the form open fails too.
    const auto leftOpen = run("new 测试模板.xlt\nselect 货币资金 C8\nmodal PickForm tick Check1\nrun PickTable");
    EXPECT_FALSE(leftOpen.passed);
    EXPECT_NE(leftOpen.message.find("still open"), std::string::npos) << leftOpen.message;
}

TEST(ScriptText, QuotedWordsKeepBlanksEscapesAndTheirTextMeaning)
{
    const auto script = parseScript("  # comment\n\nexpect message \" 非标准项目表！  \" title 提示\n"
                                    "answer inputbox \"cancel\"\nx \"a\\\"b\\n\\\\\" 12\n",
                                    "t");
    ASSERT_EQ(script.steps.size(), 3u);
    EXPECT_EQ(script.steps[0].line, 3);
    EXPECT_EQ(script.steps[0].words[2].text, " 非标准项目表！  ");
    EXPECT_TRUE(script.steps[0].words[2].quoted);
    EXPECT_FALSE(script.steps[1].words[2].is("cancel")); // quoted: the text, not the keyword
    EXPECT_EQ(script.steps[2].words[1].text, "a\"b\n\\");
    EXPECT_TRUE(script.steps[2].words[2].is("12"));

    for (const char* bad : {"x \"open", "x \"a\\q\"", "x \"a\"b"})
        EXPECT_THROW(parseScript(bad, "t"), scenario::ScriptError) << bad;
}

} // namespace
