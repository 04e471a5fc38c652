#include "office/automation/error.h"
#include "office/automation/vb.h"

#include <gtest/gtest.h>

#include <cmath>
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

TEST(VbConvert, ValReadsTheLeadingNumber)
{
    struct Case
    {
        const char* text;
        double value;
    };
    const std::vector<Case> cases = {
        {"", 0},        {"1 2", 12},        {" 2.7abc", 2.7}, {"1e3", 1000},  {"&H10", 16},
        {"&HFFFF", -1}, {"&H10000", 65536}, {"&O17", 15},     {"&17", 15},    {"abc", 0},
        {"-3.5", -3.5}, {"- 3", -3},        {".5", 0.5},      {"1.2.3", 1.2}, {"1e", 1},
        {"2d2", 200},   {"12元", 12},       {"\t1\n2", 12},   {"1,234", 1},   {"+7", 7},
        {"１２", 0}, // full-width digits are not digits to Val
    };
    for (const auto& k : cases)
        EXPECT_EQ(vb::Val(k.text), k.value) << '"' << k.text << '"';
    EXPECT_EQ(vb::Val(Variant(2.5)), 2.5);
    EXPECT_EQ(errorNumberOf([] { vb::Val("1e999"); }), err::Overflow);
    EXPECT_EQ(errorNumberOf([] { vb::Val(Variant::null()); }), err::InvalidUseOfNull);
}

TEST(VbConvert, CStrAsVBPrints)
{
    struct Case
    {
        Variant value;
        const char* text;
    };
    const std::vector<Case> cases = {
        {Variant(), ""},
        {true, "True"},
        {false, "False"},
        {42, "42"},
        {-7, "-7"},
        {2.5, "2.5"},
        {-0.125, "-0.125"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1.5e20, "1.5E+20"},
        {-2.5e100, "-2.5E+100"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-1.25e-7, "-1.25E-07"},
        {1234567.891, "1234567.891"},
        {-0.0, "0"},
        {Variant::date(39448), "2008-1-1"},
        {Variant::date(39448.75), "2008-1-1 18:00:00"},
        {Variant::date(46368.0 + 9.0 / 24 + 5.0 / 1440), "2026-12-12 9:05:00"},
        {Variant::date(0.5), "12:00:00"},
        {Variant::date(0), "0:00:00"},
        {"评估", "评估"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(vb::CStr(k.value), k.text) << k.value.debugString();
    EXPECT_EQ(errorNumberOf([] { vb::CStr(Variant::null()); }), err::InvalidUseOfNull);
    EXPECT_EQ(errorNumberOf([] { vb::CStr(CellError::NA); }), err::TypeMismatch);
}

TEST(VbConvert, IntegersRoundHalfToEvenAndOverflow)
{
    struct Case
    {
        Variant value;
        long result; // or the error number when `error`
        bool error = false;
    };
    const std::vector<Case> cint = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {2.4999, 2},
        {0.5, 0},
        {1.5, 2},
        {"2.5", 2},
        {" 12 ", 12},
        {true, -1},
        {Variant(), 0},
        {32767.4, 32767},
        {-32768.5, -32768},
        {32767.5, err::Overflow, true},
        {-32768.6, err::Overflow, true},
        {"abc", err::TypeMismatch, true},
        {Variant::null(), err::InvalidUseOfNull, true},
    };
    for (const auto& k : cint) {
        if (k.error)
            EXPECT_EQ(errorNumberOf([&] { vb::CInt(k.value); }), k.result) << k.value.debugString();
        else
            EXPECT_EQ(vb::CInt(k.value), k.result) << k.value.debugString();
    }
    EXPECT_EQ(vb::CLng(2147483647.4), 2147483647);
    EXPECT_EQ(vb::CLng(-2147483648.5), -2147483648LL);
    EXPECT_EQ(vb::CLng(32768.5), 32768);
    EXPECT_EQ(errorNumberOf([] { vb::CLng(2147483647.5); }), err::Overflow);
    EXPECT_EQ(errorNumberOf([] { vb::CLng(1e300); }), err::Overflow);
}

TEST(VbConvert, NumbersBooleansAndTheirTests)
{
    struct Case
    {
        Variant value;
        bool numeric;
        double asDouble; // NAN: CDbl raises 13
    };
    const std::vector<Case> cases = {
        {Variant(), true, 0},
        {true, true, -1},
        {3, true, 3},
        {"1,234.5", true, 1234.5},
        {"  -12 ", true, -12},
        {"1e3", true, 1000},
        {"&H1F", true, 31},
        {"", false, NAN},
        {"12abc", false, NAN},
        {"1 2", false, NAN},
        {",5", false, NAN},
        {"True", false, NAN},
        {"2008-1-1", false, NAN},
        {Variant::date(39448), false, 39448}, // a Date is not numeric, yet converts
        {CellError::Div0, false, NAN},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(vb::IsNumeric(k.value), k.numeric) << k.value.debugString();
        if (std::isnan(k.asDouble))
            EXPECT_EQ(errorNumberOf([&] { vb::CDbl(k.value); }), err::TypeMismatch) << k.value.debugString();
        else
            EXPECT_EQ(vb::CDbl(k.value), k.asDouble) << k.value.debugString();
    }
    EXPECT_FALSE(vb::IsNumeric(Variant::null()));

    EXPECT_TRUE(vb::CBool("true"));
    EXPECT_FALSE(vb::CBool("False"));
    EXPECT_TRUE(vb::CBool("-0.5"));
    EXPECT_FALSE(vb::CBool(Variant()));
    EXPECT_TRUE(vb::CBool(2));
    EXPECT_EQ(errorNumberOf([] { vb::CBool("是"); }), err::TypeMismatch);
    EXPECT_EQ(errorNumberOf([] { vb::CBool(Variant::null()); }), err::InvalidUseOfNull);
}

TEST(VbConvert, DateTextIsReadOneWayEverywhere)
{
    struct Case
    {
        const char* text;
        double serial; // NAN: not a date
    };
    const double d20080105 = oleSerial(2008, 1, 5);
    const std::vector<Case> cases = {
        {"2008-1-5", d20080105},
        {"2008-01-05", d20080105},
        {"2008/1/5", d20080105},
        {"2008年1月5日", d20080105},
        {" 2008-1-5 ", d20080105},
        {"2008-1-5 13:30", d20080105 + 13.5 / 24},
        {"2008/1/5 8:00:30", d20080105 + (8 * 3600 + 30) / 86400.0},
        {"2007-2-29", NAN},
        {"2008-2-29", oleSerial(2008, 2, 29)},
        {"2000-2-29", oleSerial(2000, 2, 29)},
        {"2008-13-1", NAN},
        {"2008-1-32", NAN},
        {"2008-1/5", NAN},
        {"2008-1-5 24:00", NAN},
        {"2008-1-5 12:60", NAN},
        {"2008-1-5 12", NAN},
        {"2008-1-5x", NAN},
        {"1-2", NAN},
        {"3/5", NAN},
        {"001", NAN},
        {"08-1-5", NAN},
        {"20080105", NAN},
        {"12:30", NAN},
        {"2008年1月", NAN},
        {"", NAN},
    };
    for (const auto& k : cases) {
        const auto parsed = vb::parseDateText(k.text);
        if (std::isnan(k.serial)) {
            EXPECT_FALSE(parsed.has_value()) << '"' << k.text << '"';
            EXPECT_FALSE(vb::IsDate(k.text)) << k.text;
            EXPECT_EQ(errorNumberOf([&] { vb::CDate(k.text); }), err::TypeMismatch) << k.text;
        } else {
            ASSERT_TRUE(parsed.has_value()) << '"' << k.text << '"';
            EXPECT_NEAR(*parsed, k.serial, 1e-9) << k.text;
            EXPECT_TRUE(vb::IsDate(k.text)) << k.text;
            EXPECT_EQ(vb::CDate(k.text), Variant::date(*parsed)) << k.text;
        }
    }
    EXPECT_FALSE(vb::IsDate(39448));
    EXPECT_TRUE(vb::IsDate(Variant::date(39448)));
    EXPECT_EQ(vb::CDate(39448.5), Variant::date(39448.5));
    EXPECT_EQ(errorNumberOf([] { vb::CDate(1e9); }), err::Overflow);
}

TEST(VbConvert, DatePartsAndClock)
{
    const Variant when = vb::CDate("2026-12-12 9:05:07");
    EXPECT_EQ(vb::Year(when), 2026);
    EXPECT_EQ(vb::Month(when), 12);
    EXPECT_EQ(vb::Day(when), 12);
    EXPECT_EQ(vb::Hour(when), 9);
    EXPECT_EQ(vb::Minute(when), 5);
    EXPECT_EQ(vb::Second(when), 7);
    EXPECT_EQ(vb::Weekday(when), 7); // Saturday
    EXPECT_EQ(vb::Year("2008年3月1日"), 2008);
    EXPECT_EQ(vb::DateSerial(2008, 13, 1), Variant::date(oleSerial(2009, 1, 1)));
    EXPECT_EQ(vb::TimeSerial(6, 0, 0), Variant::date(0.25));

    const vb::Clock fixed = [] { return CivilDate{2026, 12, 12, 18, 0, 0}; };
    EXPECT_EQ(vb::Now(fixed), Variant::date(oleSerial(2026, 12, 12) + 0.75));
    EXPECT_EQ(vb::Date(fixed), Variant::date(oleSerial(2026, 12, 12)));
    EXPECT_GE(vb::Year(vb::Now(vb::systemClock)), 2024);
}
