#include "office/formula/coerce.h"
#include "office/formula/compare.h"

#include <gtest/gtest.h>

namespace office::formula {
namespace {

TEST(Coerce, ToNumber)
{
    struct Case {
        Variant in;
        std::optional<double> number; // nullopt: the error below
        CellError error = CellError::Value;
    };
    const std::vector<Case> cases = {
        {Variant(), 0.0},
        {true, 1.0},
        {false, 0.0},
        {2.5, 2.5},
        {Variant(7), 7.0},
        {"12", 12.0},
        {" -1,234.5 ", -1234.5},
        {"50%", 0.5},
        {"1E3", 1000.0},
        {"2008-12-31", 39813.0},
        {"2008/12/31", 39813.0},
        {"2008年12月31日", 39813.0},
        {"", std::nullopt},
        {"√", std::nullopt},
        {"12abc", std::nullopt},
        {"1,2", std::nullopt},
        {"--1", std::nullopt},
        {"1e", std::nullopt},
        {"%", std::nullopt},
        {"TRUE", std::nullopt},
        {"1e999", std::nullopt},
        {CellError::Ref, std::nullopt, CellError::Ref},
    };
    for (const auto& c : cases) {
        const auto got = toNumber(c.in);
        if (c.number) {
            ASSERT_TRUE(got.ok()) << c.in.debugString();
            EXPECT_DOUBLE_EQ(*got, *c.number) << c.in.debugString();
        } else {
            ASSERT_FALSE(got.ok()) << c.in.debugString();
            EXPECT_EQ(got.error(), c.error) << c.in.debugString();
        }
    }
}

TEST(Coerce, ToTextUsesGeneralForm)
{
    const std::vector<std::pair<Variant, std::string>> cases = {
        {Variant(), ""},
        {true, "TRUE"},
        {false, "FALSE"},
        {3.0, "3"},
        {12.0, "12"},
        {-2.5, "-2.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1.5e21, "1.5E+21"},
        {0.0001, "0.0001"},
        {-0.0, "0"},
        {"√", "√"},
    };
    for (const auto& [in, want] : cases) {
        const auto got = toText(in);
        ASSERT_TRUE(got.ok()) << in.debugString();
        EXPECT_EQ(*got, want) << in.debugString();
    }
    EXPECT_EQ(toText(CellError::NA).error(), CellError::NA);
}

TEST(Coerce, ToLogical)
{
    EXPECT_FALSE(*toLogical(Variant()));
    EXPECT_TRUE(*toLogical(-0.1));
    EXPECT_FALSE(*toLogical(0.0));
    EXPECT_TRUE(*toLogical("true"));
    EXPECT_FALSE(*toLogical("False"));
    EXPECT_EQ(toLogical(" TRUE").error(), CellError::Value);
    EXPECT_EQ(toLogical("1").error(), CellError::Value);
    EXPECT_EQ(toLogical(CellError::Div0).error(), CellError::Div0);
}

// The comparison operators' rules: a blank equals 0, "" and FALSE; different kinds are never
// equal and order number < text < logical; text ignores case.
TEST(Compare, BlankKindsAndCase)
{
    struct Case {
        Variant a, b;
        int expected; // sign
    };
    const std::vector<Case> cases = {
        {Variant(), Variant(), 0},
        {Variant(), 0.0, 0},
        {Variant(), "", 0},
        {Variant(), false, 0},
        {Variant(), true, -1},       // Q1 empty: Q1=TRUE is FALSE
        {Variant(), 1.0, -1},
        {Variant(), -1.0, 1},
        {Variant(), "a", -1},
        {5.0, true, -1},             // R1 holds a number: R1=TRUE is FALSE
        {1.0, true, -1},
        {0.0, false, -1},
        {"√", 0.0, 1},               // text <> 0
        {"1", 1.0, 1},
        {"abc", true, -1},
        {"ABC", "abc", 0},
        {"a", "B", -1},
        {"参数", "参数", 0},
        {"Straße", "STRASSE", 1},    // no locale folding beyond case
        {0.1 + 0.2, 0.3, 0},         // equal to 15 significant digits
        {1.0, 1.0 + 1e-12, -1},
        {2.0, 10.0, -1},
        {false, true, -1},
    };
    for (const auto& c : cases) {
        const int got = compareValues(c.a, c.b);
        EXPECT_EQ((got > 0) - (got < 0), c.expected) << c.a.debugString() << " vs " << c.b.debugString();
        const int back = compareValues(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.expected) << c.b.debugString() << " vs " << c.a.debugString();
    }
}

} // namespace
} // namespace office::formula
