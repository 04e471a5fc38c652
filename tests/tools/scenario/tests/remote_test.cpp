// The runner's remote mode: the office is a process of its own, and it can be killed under a
// scenario.

#include "runner.h"

#include "office/excel/handles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

namespace {

using scenario::Harness;
using scenario::parseScript;

struct RemoteRunnerTest : ::testing::Test
{
    shell::CommandTable commands;
    scenario::HarnessOptions options;
    RemoteRunnerTest()
    {
        // Works with the application the program already holds, and reports success at its end.
        commands.add("WriteAndReport", [](shell::Context& cx) {
            if (!cx.hasExcelApp()) cx.attachExcel();
            cx.excelApp().ActiveCell().setValue("写入");
            cx.ui().msgBox("完成", forms::vbInformation, "提示");
        });
        options.remoteOfficeProgram = WZ_SCENARIO_TOOL;
    }
};

TEST_F(RemoteRunnerTest, AnOfficeKilledMidScenarioFailsTheNextCommandWithoutSuccess)
{
    Harness harness(commands, options);
    std::ostringstream out;
    const auto before = harness.run(parseScript(R"(new 测试模板.xlt
select 货币资金 C8
answer msgbox ok
run WriteAndReport
expect message 完成
expect value 货币资金!C8 写入
)",
                                                "before"),
                                    out);
    ASSERT_TRUE(before.passed) << out.str();

    auto* office = dynamic_cast<shell::RemoteOffice*>(&harness.connection());
    ASSERT_NE(office, nullptr);
    const pid_t pid = office->connection()->officePid();
    ASSERT_EQ(::kill(pid, SIGKILL), 0);

    out.str({});
    const auto after = harness.run(parseScript(R"(run WriteAndReport
expect no-more-messages
expect value 货币资金!C8 写入
)",
                                               "after"),
                                   out);
    const std::string transcript = out.str();
    // The reference to the killed office counts as none: its use starts a new office, empty, where
    // the command fails at the active cell and says nothing.
    EXPECT_NE(transcript.find("ended by failure: error 91: Object variable or With block variable not set"),
              std::string::npos)
        << transcript;
    EXPECT_EQ(transcript.find("完成"), std::string::npos) << transcript;
    // The scenario then fails clearly where it reads the workbook that went with the killed office.
    EXPECT_FALSE(after.passed);
    EXPECT_EQ(after.line, 3);
    EXPECT_EQ(after.message, "error 91: Object variable or With block variable not set") << transcript;
}

} // namespace
