#include "office/automation/dates.h"
#include "office/automation/numfmt.h"
#include "office/automation/vb.h"

#include <gtest/gtest.h>

#include <random>

using namespace office;

namespace {
struct Case
{
    Variant value;
    const char* code;
    const char* text;
};

void check(const std::vector<Case>& cases)
{
    for (const auto& k : cases)
        EXPECT_EQ(numfmt::format(k.value, k.code), k.text)
            << k.value.debugString() << " with \"" << k.code << '"';
}
} // namespace

// Results the spreadsheet application itself saved for TEXT(value, code).
TEST(NumberFormat, MatchesSavedSpreadsheetResults)
{
    const double third = 1.0 / 3;
    const double big = 12345.6789;
    check({
        {12, "0", "12"},
        {third, "0", "0"},
        {big, "0", "12346"},
        {-12, "0", "-12"},
        {-third, "0", "0"}, // rounds to zero: no minus sign
        {-big, "0", "-12346"},
        {12, "0.00", "12.00"},
        {-third, "0.00", "-0.33"},
        {1.2e-16, "0.00", "0.00"},
        {123456789012.0, "0.00", "123456789012.00"},
        {big, "#,##0", "12,346"},
        {-big, "#,##0", "-12,346"},
        {123456789012.0, "#,##0", "123,456,789,012"},
        {1.23456e19, "#,##0", "12,345,600,000,000,000,000"},
        {-third, "#,##0_);(#,##0)", "(0)"}, // the section follows the sign, not the rounding
        {-big, "#,##0_);(#,##0)", "(12,346)"},
        {-1e9, "$#,##0_);($#,##0)", "($1,000,000,000)"},
        {12, "00-00-00-00", "00-00-00-12"},
        {big, "00-00-00-00", "00-01-23-46"},
        {-12, "00-00-00-00", "-00-00-00-12"},
        {25000000000.0, "00-00-00-00", "25000-00-00-00"},
        {12, "General", "12"},
        {third, "General", "0.333333333"},
        {-third, "General", "-0.333333333"},
        {big, "General", "12345.6789"},
        {123456789012.0, "General", "1.23457E+11"},
        {25000000000.0, "General", "25000000000"},
        {250000000000.0, "General", "2.5E+11"},
        {1e16, "General", "1E+16"},
        {1.2e-16, "General", "1.2E-16"},
        {-1e-8, "General", "-0.00000001"},
        {-2.5e-9, "General", "-2.5E-09"},
        {0, "General", "0"},
        {12, "[Red]#.#", "12."},
        {third, "[Red]#.#", ".3"},
        {0, "[Red]#.#", "."},
        {-big, "[Red]#.#", "-12345.7"},
        {12, "#,#.00 \"Millions!\"", "12.00 Millions!"},
        {third, "#,#.00 \"Millions!\"", ".33 Millions!"},
        {12, "0.00%", "1200.00%"},
        {-third, "0.00%", "-33.33%"},
        {-2.7e-18, "0.00%", "0.00%"},
        {123456789012.0, "#,##,, \"Millions\"", "123,457 Millions"},
        {12, "0.00E+0", "1.20E+1"},
        {third, "0.00E+0", "3.33E-1"},
        {big, "0.00E+0", "1.23E+4"},
        {0, "0.00E+0", "0.00E+0"},
        {1.2e-16, "0.00E+0", "1.20E-16"},
        {-2.5e-9, "0.00E+0", "-2.50E-9"},
        {41181, "m/d/y", "9/29/12"},
        {41181, "dd/mm--yy", "29/09--12"},
        {41181, "ddd--/--mmm--/++yyy", "Sat--/--Sep--/++2012"},
        {41181, "dddd/mmmm/yyyyy", "Saturday/September/2012"},
        {41181, "ddddd/mmmmm/yyyyy", "Saturday/S/2012"},
    });
}

TEST(NumberFormat, PatternsTheCommandsUse)
{
    check({
        {1234567.891, "##,##0.00", "1,234,567.89"},
        {0.005, "##,##0.00", "0.01"}, // half away from zero
        {-0.005, "##,##0.00", "-0.01"},
        {2.675, "0.00", "2.68"}, // the decimal value, not the binary one, is rounded
        {1.005, "0.00", "1.01"},
        {0, "##,##0.00", "0.00"},
        {999.995, "#,##0.00", "1,000.00"},
        {12.5, "0", "13"},
        {-12.5, "0", "-13"},
        {100, "#,##0", "100"},
        {1000, "#,##0", "1,000"},
        {1234.5, "#,##0.00_ ", "1,234.50 "},
        {-1234.5, "#,##0.00_ ", "-1,234.50 "},
        {0.256, "0%", "26%"},
        {0.1234, "0.00%", "12.34%"},
        {5, "0.00;(0.00);\"零\"", "5.00"},
        {-5, "0.00;(0.00);\"零\"", "(5.00)"},
        {0, "0.00;(0.00);\"零\"", "零"},
        {0, "0;-0;;@", ""},
        {3, "\"第\"0\"页\"", "第3页"},
        {3, "\\#0", "#3"},
        {3, "0元", "3元"},
        {1.5, "0.0#", "1.5"},
        {1.5, "0.??", "1.5 "},
        {7, "000", "007"},
        {42, "@", "42"},
    });
}

TEST(NumberFormat, DatesAndTimes)
{
    const double d = excelSerial(2008, 1, 5);
    const double t = d + (13 * 3600 + 7 * 60 + 9) / 86400.0;
    check({
        {d, "yyyy-m-d", "2008-1-5"},
        {d, "yyyy-mm-dd", "2008-01-05"},
        {d, "yyyy年m月d日", "2008年1月5日"},
        {d, "yyyy/m/d", "2008/1/5"},
        {t, "h:mm", "13:07"},
        {t, "hh:mm:ss", "13:07:09"},
        {t, "yyyy-m-d h:mm", "2008-1-5 13:07"},
        {t, "h:mm AM/PM", "1:07 PM"},
        {t, "mm:ss", "07:09"}, // m before s is minutes
        {t, "aaaa", "星期六"},
        {1.5, "[h]:mm", "36:00"},
        {60, "yyyy-m-d", "1900-2-29"},                         // the spreadsheet's fictitious day
        {Variant::date(60), "yyyy-m-d", "1900-2-28"},          // a Date is an OLE serial
        {Variant::date(d + 0.99999999), "h:mm:ss", "0:00:00"}, // rounds to the next midnight
        {-1, "yyyy-m-d", "########"},
        {3e6, "yyyy-m-d", "########"},
    });
    EXPECT_TRUE(numfmt::isDateFormat("yyyy-m-d"));
    EXPECT_TRUE(numfmt::isDateFormat("[$-804]yyyy\"年\"m\"月\";@"));
    EXPECT_TRUE(numfmt::isDateFormat("h:mm"));
    EXPECT_FALSE(numfmt::isDateFormat("#,##0.00"));
    EXPECT_FALSE(numfmt::isDateFormat("\"yyyy\"0"));
    EXPECT_FALSE(numfmt::isDateFormat("General"));
}

// Codes other programs write, shown as the spreadsheet application shows them (LibreOffice agrees).
TEST(NumberFormat, ConditionsFractionalSecondsAndChineseTimes)
{
    const double noon = excelSerial(2020, 1, 1) + 0.5;
    check({
        {15, "[<10]#", "15"}, // a lone condition that fails: the number as General shows it
        {5, "[<10]#", "5"},
        {123.456, "[<10]0.0", "123.456"},
        {15, "[>100]0;0.00", "15.00"}, // a section without condition takes the rest
        {0.50000578703, "hh:mm:ss.000", "12:00:00.500"},
        {0.500005787, "ss.00", "00.50"},
        {1.99999999, "[h]:mm:ss.0", "48:00:00.0"},
        {0.99999999, "hh:mm:ss.00", "00:00:00.00"}, // rounds to the next midnight at that precision
        {excelSerial(2020, 1, 1) + (3 * 60 + 7.25) / 86400.0, "mmss.0", "0307.3"},
        {noon, "上午/下午h\"时\"mm\"分\"", "下午12时00分"},
        {0.25, "上午/下午h\"时\"mm\"分\"ss\"秒\"", "上午6时00分00秒"},
    });
    EXPECT_EQ(numfmt::dateKind("yyyy\"年\"m\"月\"d\"日\""), numfmt::DateKind::Calendar);
    EXPECT_EQ(numfmt::dateKind("h:mm:ss"), numfmt::DateKind::TimeOfDay);
    EXPECT_EQ(numfmt::dateKind("[hh]:mm:ss"), numfmt::DateKind::Elapsed);
    EXPECT_EQ(numfmt::dateKind("0.00"), numfmt::DateKind::None);
}

TEST(NumberFormat, OtherKindsOfValue)
{
    check({
        {"评估", "0.00", "评估"},
        {"12", "0.00", "12"}, // text stays text; TEXT and Format convert first
        {"abc", "0;0;0;\"<\"@\">\"", "<abc>"},
        {"abc", "@\"元\"", "abc元"},
        {true, "0", "TRUE"},
        {CellError::NA, "0.00", "#N/A"},
        {Variant(), "0.00", ""},
        {Variant(12), "", "12"},
        {Variant(150), "[>100]\"big\";\"small\"", "big"},
        {Variant(50), "[>100]\"big\";\"small\"", "small"},
    });
}

TEST(NumberFormat, GeneralForTextConversion)
{
    struct G
    {
        double value;
        const char* text;
    };
    const std::vector<G> cases = {
        {0, "0"},
        {12, "12"},
        {-2.5, "-2.5"},
        {1.0 / 3, "0.333333333333333"},
        {0.1 + 0.2, "0.3"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1.23456789012345678e17, "1.23456789012346E+17"},
        {1.0 / 12, "0.0833333333333333"}, // 15 significant digits after the zeros, not E-02
        {-1.0 / 12, "-0.0833333333333333"},
        {0.0001, "0.0001"},
        {1.0 / 3000, "0.000333333333333333"},
        {0.00009999999999999999, "0.0001"}, // rounds into fixed notation
        {0.00001, "0.00001"},
        {1.0 / 30000, "0.0000333333333333333"},
        {7.123456e-9, "0.000000007123456"}, // the oracle's VALUETOTEXT
        {0.000000001, "0.000000001"},
        {1e-10, "1E-10"},
        {1.2e-16, "1.2E-16"},
        {999999999999999.0, "999999999999999"},
        {9999999999999999.0, "1E+16"},
        {-1.5e21, "-1.5E+21"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(numfmt::general(k.value), k.text) << k.value;
}

TEST(NumberFormat, HostileCodesNeverCrash)
{
    const std::vector<std::string> codes = {
        "",
        ";",
        ";;;;;;",
        "\"",
        "\\",
        "_",
        "*",
        "[",
        "[Red",
        "[>",
        "[>abc]0",
        "E+",
        "0E+",
        "0.0.0",
        ",,,,",
        "0,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,",
        "#,##0.00E+00E+00",
        "mm###",
        "yyyy0.00",
        "@@@@;@",
        "[h][m][s]",
        std::string(5000, '0') + "." + std::string(5000, '#'),
        "\xff\xfe\xe6",
        "0\\\xe6",
        "[hh]:mm:ss.000",
        std::string(300, 'E') + "+",
        "AM/P",
        "A/PM",
        "aaaaa",
        "General General",
    };
    const std::vector<Variant> values = {0,   1,          -1, 1e308, -1e308, 1e-308, 0.5, Variant::date(-1),
                                         "x", 123456789.0};
    for (const auto& code : codes)
        for (const auto& v : values)
            EXPECT_NO_THROW(numfmt::format(v, code)) << code;

    // Random bytes from the characters that mean something in a code.
    std::mt19937 rng(7);
    const std::string alphabet = "0#?.,;%E+-e@\"\\_*[]<>=hmsdyaAP/ General:年";
    for (int i = 0; i < 2000; ++i) {
        std::string code;
        const int n = static_cast<int>(rng() % 24);
        for (int j = 0; j < n; ++j)
            code += alphabet[rng() % alphabet.size()];
        for (const auto& v : values)
            EXPECT_NO_THROW(numfmt::format(v, code)) << code;
    }
}

TEST(VbFormat, FormatsValuesAsVBDoes)
{
    const double d = oleSerial(2008, 1, 5);
    struct F
    {
        Variant value;
        const char* pattern;
        const char* text;
    };
    const std::vector<F> cases = {
        {1234567.891, "##,##0.00", "1,234,567.89"},
        {"1234.5", "##,##0.00", "1,234.50"}, // numeric text is formatted as its number
        {"abc", "##,##0.00", "abc"},
        {true, "0", "-1"},
        {Variant::date(d), "yyyy年m月d日", "2008年1月5日"},
        {d, "yyyy-mm-dd", "2008-01-05"}, // a number is a serial of VB's own system
        {1, "yyyy-m-d", "1899-12-31"},
        {"2008-1-5", "yyyy年m月d日", "2008年1月5日"},
        {0.5, "Percent", "50.00%"},
        {1234.5, "Standard", "1,234.50"},
        {2.5, "", "2.5"},
        {Variant::null(), "0", ""},
    };
    for (const auto& k : cases)
        EXPECT_EQ(vb::Format(k.value, k.pattern), k.text) << k.value.debugString() << " with " << k.pattern;
}
