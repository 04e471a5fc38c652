#include "office/automation/error.h"
#include "office/automation/failure.h"
#include "office/automation/variant.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace office;

namespace {
[[noreturn]] void fail() { raise(err::ApplicationDefined, "Application-defined or object-defined error"); }
struct HarnessStop {}; // what a test harness throws to stop a scenario
} // namespace

TEST(FailureRules, SkipRunsTheNextStep)
{
    std::vector<std::string> ran;
    EXPECT_FALSE(skip([&] { ran.push_back("a"); fail(); ran.push_back("never"); }));
    EXPECT_TRUE(skip([&] { ran.push_back("b"); }));
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
}

TEST(FailureRules, AFailingConditionEntersTheThenBranch)
{
    struct Case {
        const char* name;
        std::function<bool()> condition;
        bool entersThen;
    };
    const std::vector<Case> cases = {
        {"true", [] { return true; }, true},
        {"false", [] { return false; }, false},
        {"raises", []() -> bool { fail(); }, true},
        {"type mismatch while converting", []() -> bool { return Variant("x").boolean(); }, true},
    };
    for (const auto& k : cases)
        EXPECT_EQ(holds(k.condition), k.entersThen) << k.name;
}

TEST(FailureRules, AFailingConditionRunsALoopBodyToo)
{
    // While <condition>: under the skip rule a failing test is true, so the body runs; the loop
    // here stops on its own count.
    int body = 0;
    for (int i = 0; i < 3 && holds([&]() -> bool { fail(); }); ++i)
        ++body;
    EXPECT_EQ(body, 3);
}

TEST(FailureRules, ValueOrKeepsTheFallbackOnFailure)
{
    EXPECT_EQ(valueOr([]() -> int { fail(); }, 7), 7);
    EXPECT_EQ(valueOr([] { return 3; }, 7), 3);
}

TEST(FailureRules, HarnessStopsPassThroughSkipButNotTheBoundary)
{
    EXPECT_THROW(skip([] { throw HarnessStop{}; }), HarnessStop);
    EXPECT_THROW(holds([]() -> bool { throw HarnessStop{}; }), HarnessStop);
    EXPECT_FALSE(atBoundary([] { throw HarnessStop{}; }));
    EXPECT_FALSE(atBoundary([] { fail(); }));
    EXPECT_TRUE(atBoundary([] {}));
}
