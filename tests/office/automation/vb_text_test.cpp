#include "office/automation/error.h"
#include "office/automation/vb.h"

#include <gtest/gtest.h>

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

TEST(VbText, CountsUtf16UnitsNotBytes)
{
    struct Case
    {
        const char* text;
        long len;
    };
    const std::vector<Case> cases = {
        {"", 0},          {"abc", 3}, {"机器设备", 4},
        {"评估A1", 4},    {"𠀀x", 3}, // outside the BMP: a surrogate pair
        {"\xff\xfe", 2},              // stray bytes count one each, never crash
        {"a\xe6\x9c", 3},             // a character cut off at the end
    };
    for (const auto& k : cases)
        EXPECT_EQ(vb::Len(k.text), k.len) << k.text;
}

TEST(VbText, SlicesChineseText)
{
    struct Case
    {
        std::string got, want;
    };
    const std::string s = "房屋建筑物评估表";
    const std::vector<Case> cases = {
        {vb::Left(s, 2), "房屋"},
        {vb::Left(s, 0), ""},
        {vb::Left(s, 100), s},
        {vb::Right(s, 3), "评估表"},
        {vb::Right(s, 100), s},
        {vb::Mid(s, 3), "建筑物评估表"},
        {vb::Mid(s, 3, 3), "建筑物"},
        {vb::Mid(s, 8, 5), "表"},
        {vb::Mid(s, 9), ""},
        {vb::Mid("ab𠀀c", 3, 2), "𠀀"},
        {vb::Mid("ab𠀀c", 4), "\xef\xbf\xbd"
                              "c"}, // half a pair becomes U+FFFD
        {vb::Mid("abcdef", 2, 3), "bcd"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(VbText, FindsPositionsInCharacters)
{
    struct Case
    {
        long got, want;
    };
    const std::vector<Case> cases = {
        {vb::InStr("机器设备清查表", "设备"), 3},
        {vb::InStr("机器设备清查表", "车辆"), 0},
        {vb::InStr(4, "设备设备", "设备"), 0},
        {vb::InStr(3, "设备设备", "设备"), 3},
        {vb::InStr("abc", ""), 1},
        {vb::InStr(3, "abc", ""), 3},
        {vb::InStr("", "a"), 0},
        {vb::InStr(9, "abc", "c"), 0},
        {vb::InStr("ABC", "b"), 0},
        {vb::InStr(1, "ABC", "b", vb::Compare::Text), 2},
        {vb::InStrRev("a-b-c", "-"), 4},
        {vb::InStrRev("a-b-c", "-", 3), 2},
        {vb::InStrRev("评估-评估", "评估"), 4},
        {vb::InStrRev("abc", "x"), 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(VbText, CaseTrimReplaceAndCharacters)
{
    struct Case
    {
        std::string got, want;
    };
    const std::vector<Case> cases = {
        {vb::UCase("abc评估z"), "ABC评估Z"},
        {vb::LCase("ABC评估Z"), "abc评估z"},
        {vb::Trim("  机器 设备  "), "机器 设备"},
        {vb::LTrim("  a  "), "a  "},
        {vb::RTrim("  a  "), "  a"},
        {vb::Trim("\ta\t"), "\ta\t"}, // tabs are not blanks to Trim
        {vb::Trim("\xe3\x80\x80"
                  "a"),
         "\xe3\x80\x80"
         "a"}, // nor is the ideographic space
        {vb::Trim("   "), ""},
        {vb::Replace("1,2,3", ",", ""), "123"},
        {vb::Replace("表表表", "表", "页", 1, 2), "页页表"},
        {vb::Replace("abcabc", "b", "X", 3), "caXc"}, // the text before start is dropped
        {vb::Replace("aBc", "b", "-", 1, -1, vb::Compare::Text), "a-c"},
        {vb::Replace("abc", "", "x"), "abc"},
        {vb::Space(3), "   "},
        {vb::String(3, "评估"), "评评评"},
        {vb::ChrW(0x8BC4), "评"},
        {vb::Chr(10), "\n"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
    EXPECT_EQ(vb::AscW("评"), 0x8BC4);
    EXPECT_EQ(vb::Asc("A"), 65);
}

TEST(VbText, InvalidArgumentsRaiseFive)
{
    const std::vector<std::function<void()>> calls = {
        [] { vb::Left("a", -1); },   [] { vb::Right("a", -1); },     [] { vb::Mid("a", 0); },
        [] { vb::Mid("a", 1, -1); }, [] { vb::InStr(0, "a", "a"); }, [] { vb::AscW(""); },
        [] { vb::ChrW(70000); },     [] { vb::Space(-1); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(errorNumberOf(calls[i]), err::InvalidProcedureCall) << "call " << i;
}
