#include "office/calc/address.h"
#include "office/calc/page_setup.h"

#include <gtest/gtest.h>

using namespace office::calc;

TEST(Address, ParsesWhatCommandsBuild)
{
    struct Case
    {
        const char* text;
        std::optional<Range> expected;
    };
    const std::vector<Case> cases = {
        {"A1", Range::cell(1, 1)},
        {"b3", Range::cell(3, 2)},
        {"AA6:AA89", Range{6, 27, 89, 27}},
        {"a8:H83", Range{8, 1, 83, 8}},
        {"$A$8:$H$83", Range{8, 1, 83, 8}},
        {"$b$2:$D11", Range{2, 2, 11, 4}},
        {"H83:A8", Range{8, 1, 83, 8}},
        {"2:2", Range::rows(2, 2)},
        {"$2:$7", Range::rows(2, 7)},
        {"35:60", Range::rows(35, 60)},
        {"L:CY", Range::cols(12, 103)},
        {"IV65536", Range::cell(65536, 256)},
        {"i0", std::nullopt},
        {"[8", std::nullopt},
        {"8", std::nullopt},
        {"A", std::nullopt},
        {"IW1", std::nullopt},
        {"A65537", std::nullopt},
        {"A1:", std::nullopt},
        {"A1:3", std::nullopt},
        {"$$A1", std::nullopt},
        {"A$", std::nullopt},
        {"Sheet1!A1", std::nullopt},
        {"", std::nullopt},
        {" A1", std::nullopt},
    };
    for (const auto& k : cases)
        EXPECT_EQ(parseA1(k.text), k.expected) << k.text;
}

TEST(Address, FormatsAreasAsTheObjectModelHandsThemOut)
{
    EXPECT_EQ(formatA1(Range{8, 1, 83, 8}, true), "$A$8:$H$83");
    EXPECT_EQ(formatA1(Range::rows(2, 7), true), "$2:$7");
    EXPECT_EQ(formatA1(Range::cols(12, 103)), "L:CY");
    EXPECT_EQ(formatA1(Range::cell(1, 256)), "IV1");
    EXPECT_EQ(columnLetters(26), "Z");
    EXPECT_EQ(columnLetters(27), "AA");
    EXPECT_EQ(printAreaText({Range{8, 1, 33, 8}, Range{40, 1, 50, 2}}), "$A$8:$H$33,$A$40:$B$50");
    EXPECT_EQ(parsePrintArea("$A$8:$H$33,A40:B50"), (std::vector<Range>{{8, 1, 33, 8}, {40, 1, 50, 2}}));
    EXPECT_EQ(parsePrintArea(""), std::vector<Range>{});
    EXPECT_EQ(parsePrintArea("$A$8:$H$33,"), std::nullopt);
}
