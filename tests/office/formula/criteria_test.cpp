#include "office/formula/criteria.h"
#include "office/automation/utf16.h"
#include "office/formula/text_units.h"

#include <gtest/gtest.h>

namespace office::formula {
namespace {

bool matches(std::string_view pattern, std::string_view text)
{
    return wildcardMatch(upperUnits(toUtf16(pattern)), upperUnits(toUtf16(text)));
}

TEST(Wildcards, MatchWholeTexts)
{
    struct Case {
        const char* pattern;
        const char* text;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"*brown", "Mrs. Brown", true},
        {"*brown", "Brownie", false},
        {"a*", "ata", true},
        {"??l*", "Mulata", true},
        {"??l*", "Mla", false},
        {"*~?", "Question?", true},
        {"*~?", "Question", false},
        {"~*", "*", true},
        {"~*", "a", false},
        {"~~", "~", true},
        {"a~", "a", true},               // a final "~" stands for nothing
        {"*", "", true},
        {"?", "", false},
        {"?", "√", true},
        {"分公司?", "分公司A", true},
        {"*a*b*c*", "xxaxxbxxcxx", true},
        {"*a*b*c*d", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaabbbbbbbbbbbbbbbbbbbbbbbbcccccccccccccccccc", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matches(c.pattern, c.text), c.expected) << c.pattern << " ~ " << c.text;
}

TEST(Criterion, BlankAndEmptyText)
{
    const Criterion empty(""), equals("="), notEmpty("<>"), zero{Variant{}};
    EXPECT_TRUE(empty.matchesBlank());
    EXPECT_TRUE(empty.matches(""));
    EXPECT_FALSE(empty.matches(0.0));
    EXPECT_TRUE(equals.matchesBlank());
    EXPECT_FALSE(equals.matches(""));
    EXPECT_FALSE(notEmpty.matchesBlank());
    EXPECT_TRUE(notEmpty.matches(""));
    EXPECT_TRUE(notEmpty.matches(0.0));
    // a blank criterion cell means 0
    EXPECT_FALSE(zero.matchesBlank());
    EXPECT_TRUE(zero.matches(0.0));
    EXPECT_FALSE(zero.matches(""));
}

TEST(Criterion, DatesAndNumbersAsText)
{
    const Criterion after(">2008-12-31"), check("√"), num("=1");
    EXPECT_TRUE(after.matches(39814.0));
    EXPECT_FALSE(after.matches(39813.0));
    EXPECT_FALSE(after.matches("2009-1-1"));   // text is not compared with numbers
    EXPECT_TRUE(check.matches("√"));
    EXPECT_FALSE(check.matches("√ "));
    EXPECT_TRUE(num.matches("1"));
    EXPECT_TRUE(num.matches(1.0));
    EXPECT_FALSE(num.matches(true));
}

} // namespace
} // namespace office::formula
