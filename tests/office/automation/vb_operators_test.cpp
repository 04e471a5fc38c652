#include "office/automation/error.h"
#include "office/automation/vb.h"

#include <gtest/gtest.h>

#include <functional>

using namespace office;
namespace vb = office::vb;

namespace {
int errorNumberOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}
} // namespace

TEST(VbOperators, ComparisonFollowsVB)
{
    struct Case
    {
        Variant a, b;
        int result; // -1, 0, 1
    };
    const std::vector<Case> cases = {
        {Variant(), 0, 0},
        {Variant(), "", 0},
        {Variant(), Variant(), 0},
        {Variant(), 1, -1},
        {Variant(), "a", -1},
        {true, -1, 0},
        {false, 0, 0},
        {true, false, -1}, // True is -1
        {1, "1", 0},       // a number against numeric text
        {2.5, " 2.5 ", 0},
        {10, "9", 1},
        {"10", "9", -1},   // two texts compare as text
        {"abc", "ABC", 1}, // binary: lower case sorts after upper case
        {"评估", "评估", 0},
        {1, 1.0, 0},
        {Variant::date(39448), "2008-1-1", 0},
        {Variant::date(39448), 39448, 0},
        {Variant::date(39448), "39449", -1},
    };
    for (const auto& k : cases) {
        const auto c = vb::compare(k.a, k.b);
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(*c, k.result) << k.a.debugString() << " vs " << k.b.debugString();
        EXPECT_EQ(vb::equals(k.a, k.b), k.result == 0) << k.a.debugString() << " = " << k.b.debugString();
        EXPECT_EQ(vb::less(k.a, k.b), k.result < 0) << k.a.debugString() << " < " << k.b.debugString();
    }
    EXPECT_TRUE(vb::equals("abc", "ABC", vb::Compare::Text));
    EXPECT_TRUE(vb::greaterEq(2, "2"));
    EXPECT_TRUE(vb::notEquals("国有评估", ""));
}

TEST(VbOperators, NullAndMismatchesInComparisons)
{
    // Null makes every comparison Null, which If takes as not true.
    EXPECT_FALSE(vb::compare(Variant::null(), 1).has_value());
    EXPECT_FALSE(vb::equals(Variant::null(), Variant::null()));
    EXPECT_FALSE(vb::notEquals(Variant::null(), 1));
    const std::vector<std::pair<Variant, Variant>> mismatches = {
        {1, "国有评估"},
        {Variant::date(39448), "tomorrow"},
        {CellError::NA, 1},
        {CellError::NA, "#N/A"},
    };
    for (const auto& [a, b] : mismatches)
        EXPECT_EQ(errorNumberOf([&] { vb::compare(a, b); }), err::TypeMismatch)
            << a.debugString() << " vs " << b.debugString();
}

TEST(VbOperators, Arithmetic)
{
    struct Case
    {
        Variant got, want;
    };
    const std::vector<Case> cases = {
        {vb::add(1, 2), 3},
        {vb::add("1", "2"), "12"}, // + of two texts joins them
        {vb::add("1", 2), 3.0},    // a text and a number add
        {vb::add(Variant(), "a"), "a"},
        {vb::add(Variant(), Variant()), 0},
        {vb::add(true, true), -2},
        {vb::add(1, 0.5), 1.5},
        {vb::add(Variant::date(39448), 1), Variant::date(39449)},
        {vb::add(Variant(9223372036854775807LL), 1), 9223372036854775808.0}, // widens, no wrap
        {vb::subtract(Variant::date(39449), Variant::date(39448)), 1.0},
        {vb::subtract(Variant::date(39449), 1), Variant::date(39448)},
        {vb::subtract("3", "1"), 2.0},
        {vb::multiply(6, 7), 42},
        {vb::multiply(true, 3), -3},
        {vb::divide(7, 2), 3.5},
        {vb::divide(6, 3), 2.0},
        {vb::intDivide(7, 2), 3},
        {vb::intDivide(-7, 2), -3},
        {vb::intDivide(7.5, 2), 4}, // 7.5 rounds to 8 first
        {vb::intDivide(6.5, 2), 3}, // 6.5 rounds to 6
        {vb::modulo(7, 3), 1},
        {vb::modulo(-7, 3), -1},
        {vb::modulo(7.5, 3), 2},
        {vb::power(2, 10), 1024.0},
        {vb::power(4, 0.5), 2.0},
        {vb::concat("第", 3), "第3"},
        {vb::concat(1.5, true), "1.5True"},
        {vb::concat(Variant::null(), "a"), "a"},
        {vb::concat(Variant::null(), Variant::null()), Variant::null()},
        {vb::negate(Variant()), 0},
        {vb::negate(true), 1},
        {vb::negate("2"), -2.0},
        {vb::add(Variant::null(), 1), Variant::null()},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i << ": " << cases[i].got.debugString();
}

TEST(VbOperators, ArithmeticErrors)
{
    struct Case
    {
        std::function<void()> call;
        int error;
    };
    const std::vector<Case> cases = {
        {[] { vb::divide(1, 0); }, err::DivisionByZero},
        {[] { vb::divide(0, 0); }, err::Overflow},
        {[] { vb::intDivide(1, 0.4); }, err::DivisionByZero}, // 0.4 rounds to 0
        {[] { vb::modulo(1, 0); }, err::DivisionByZero},
        {[] { vb::intDivide(Variant(-9223372036854775807LL - 1), -1); }, err::Overflow},
        {[] { vb::add(1, "abc"); }, err::TypeMismatch},
        {[] { vb::add(CellError::Value, 1); }, err::TypeMismatch},
        {[] { vb::multiply(1e300, 1e300); }, err::Overflow},
        {[] { vb::power(-8, 1.0 / 3); }, err::InvalidProcedureCall},
        {[] { vb::concat(CellError::Ref, "a"); }, err::TypeMismatch},
        {[] { vb::Not("x"); }, err::TypeMismatch},
        {[] { vb::And(3e10, 1); }, err::Overflow},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(errorNumberOf(cases[i].call), cases[i].error) << "case " << i;
}

TEST(VbOperators, LogicalOperatorsAreBitwiseOnNumbers)
{
    struct Case
    {
        Variant got, want;
    };
    const std::vector<Case> cases = {
        {vb::Not(1), -2},
        {vb::Not(0), -1},
        {vb::Not(true), false},
        {vb::Not("1"), -2},
        {vb::And(true, false), false},
        {vb::And(6, 3), 2},
        {vb::And(true, 2), 2}, // True is -1, all bits set
        {vb::Or(4, 1), 5},
        {vb::Or(false, true), true},
        {vb::Xor(6, 3), 5},
        {vb::Xor(true, true), false},
        {vb::And(Variant::null(), false), false},
        {vb::And(Variant::null(), true), Variant::null()},
        {vb::Or(Variant::null(), true), true},
        {vb::Or(Variant::null(), false), Variant::null()},
        {vb::Not(Variant::null()), Variant::null()},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i << ": " << cases[i].got.debugString();

    // The table registry's flags test `If Not x Then`: Not 1 is -2, which is still true.
    EXPECT_TRUE(vb::isTrue(vb::Not(1)));
    EXPECT_FALSE(vb::isTrue(vb::Not(-1)));
}

TEST(VbOperators, TruthOfAValueForIf)
{
    struct Case
    {
        Variant value;
        bool truth;
    };
    const std::vector<Case> cases = {
        {Variant(), false}, {Variant::null(), false}, {0, false},       {0.0, false}, {2, true},
        {-0.5, true},       {"True", true},           {"false", false}, {"1", true},  {"0", false},
    };
    for (const auto& k : cases)
        EXPECT_EQ(vb::isTrue(k.value), k.truth) << k.value.debugString();
    EXPECT_EQ(errorNumberOf([] { vb::isTrue("是"); }), err::TypeMismatch);
    EXPECT_EQ(errorNumberOf([] { vb::isTrue(CellError::NA); }), err::TypeMismatch);
}
