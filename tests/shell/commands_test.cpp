#include "fixture.h"

#include "office/automation/error.h"
#include "shell/commands.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using shelltest::World;
using Outcome = shell::CommandRun::Outcome;

TEST(CommandTable, NothingACommandThrowsLeavesItsBoundary)
{
    struct Case
    {
        const char* name;
        std::function<void()> body;
        Outcome outcome;
        const char* failure;
    };
    const Case cases[] = {
        {"Completes", [] {}, Outcome::Completed, ""},
        {"OfficeError", [] { office::raise(1004, "Unable to set the Hidden property"); },
         Outcome::EndedByFailure, "error 1004: Unable to set the Hidden property"},
        {"StdException", [] { throw std::out_of_range("row"); }, Outcome::EndedByFailure, "row"},
        {"Anything", [] { throw 42; }, Outcome::EndedByFailure, "unknown failure"},
    };
    World w;
    shell::CommandTable table;
    for (const auto& c : cases)
        table.add(c.name, [&c](shell::Context&) { c.body(); });
    for (const auto& c : cases) {
        const auto run = table.run(c.name, w.cx);
        EXPECT_EQ(run.outcome, c.outcome) << c.name;
        EXPECT_EQ(run.failure, c.failure) << c.name;
    }
    EXPECT_EQ(table.run("NoSuchCommand", w.cx).outcome, Outcome::Unknown);
}

TEST(CommandTable, CommandsRunWithTheContextTheyAreGiven)
{
    World w;
    shell::CommandTable table;
    table.add("ShowSomething",
              [](shell::Context& cx) { cx.ui().msgBox("完成", forms::vbInformation, "提示"); });
    w.ui.answerMsgBox(forms::vbOK);
    EXPECT_TRUE(table.run("ShowSomething", w.cx).completed());
    EXPECT_EQ(w.ui.messages(), std::vector<std::string>{"完成"});
}

TEST(CommandTable, ANameIsRegisteredOnce)
{
    shell::CommandTable table;
    table.add("AddPages", [](shell::Context&) {});
    EXPECT_THROW(table.add("AddPages", [](shell::Context&) {}), std::logic_error);
    EXPECT_THROW(table.add("", [](shell::Context&) {}), std::logic_error);
    EXPECT_TRUE(table.contains("AddPages"));
    EXPECT_FALSE(table.contains("addpages"));
}

TEST(Hotkeys, EachLetterRunsItsProcedure)
{
    const std::pair<char, std::string_view> keys[] = {{'D', "ToggleTableVisibility"},
                                                      {'e', "InsertTableRow"},
                                                      {'R', "DeleteTableRow"},
                                                      {'b', "OpenHelpFile"}};
    for (auto [key, name] : keys)
        EXPECT_EQ(shell::hotkeyCommand(key), name) << key;
    for (char other : {'A', 'F', '1', ' '})
        EXPECT_FALSE(shell::hotkeyCommand(other)) << other;
}

} // namespace
