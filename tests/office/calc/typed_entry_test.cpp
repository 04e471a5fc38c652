#include "office/calc/cell_edits.h"
#include "office/calc/typed_entry.h"

#include "office/automation/dates.h"
#include "office/automation/error.h"

#include "engine_fixture.h"
#include "fixture.h"

#include <gtest/gtest.h>

using namespace office::calc;
using namespace calctest;
using office::excelSerial;
using office::oleSerial;
using office::oleTime;
using office::Variant;

namespace {

constexpr int kThisYear = 2026;

TypedEntry typed(std::string_view text, bool textFormatted = false)
{
    return parseTyped(text, textFormatted, [] { return kThisYear; });
}

} // namespace

// What the application makes of an entry in a General cell: the value, its type and the format the
// cell takes.
TEST(TypedEntry, WhatTextBecomes)
{
    using K = TypedEntry::Kind;
    struct Case
    {
        const char* text;
        Variant value; // a String value: the entry stays text
        const char* format = "";
    };
    const char* kGrouped = "#,##0";
    const char* kGrouped2 = "#,##0.00";
    const char* kYuan = "\"¥\"#,##0;\"¥\"\\-#,##0";
    const char* kYuan2 = "\"¥\"#,##0.00;\"¥\"\\-#,##0.00";
    const char* kDate = "yyyy-m-d";
    const char* kChineseDate = "yyyy\"年\"m\"月\"d\"日\"";
    const char* kMonthDay = "m\"月\"d\"日\"";
    const char* kYearMonth = "yyyy\"年\"m\"月\"";
    const double d20081231 = excelSerial(2008, 12, 31);
    const std::vector<Case> cases = {
        // numbers as they are written
        {"1234.5", 1234.5},
        {"2601.50", 2601.5},
        {"1.0", 1.0},
        {"-2", -2.0},
        {"+3", 3.0},
        {" 5 ", 5.0},
        {".5", 0.5},
        {"1.", 1.0},
        {"0", 0.0},
        {"-0", 0.0},
        {"001", 1.0},
        {"007.5", 7.5},
        {"123456789012345", 123456789012345.0},
        {"110101199003071234", 110101199003071000.0}, // past fifteen digits, zeros
        {"0.1234567890123456789", 0.123456789012345},
        {"1.2.3", "1.2.3"},
        {"A01", "A01"},
        {"1 000", "1 000"},
        {"5-", "5-"},
        {"&H10", "&H10"},
        // thousands separators in their places
        {"1,000", 1000.0, kGrouped},
        {"1,000.50", 1000.5, kGrouped2},
        {"-1,234,567.891", -1234567.891, kGrouped2},
        {"1,00", "1,00"},
        {"1000,000", "1000,000"},
        {",100", ",100"},
        {"1,000e3", "1,000e3"},
        // negatives in parentheses
        {"(500)", -500.0},
        {"( 1,000.50 )", -1000.5, kGrouped2},
        {"(-500)", "(-500)"},
        {"--5", "--5"},
        {"(500", "(500"},
        // exponents
        {"1e3", 1000.0, "0.00E+00"},
        {"1.5E-3", 0.0015, "0.00E+00"},
        {"1E+15", 1e15, "0.00E+00"},
        {"1e", "1e"},
        {"1e400", "1e400"},
        // percent
        {"12%", 0.12, "0%"},
        {"12.5%", 0.125, "0.00%"},
        {"-5 %", -0.05, "0%"},
        {"1,000%", 10.0, "0%"},
        {"%12", "%12"},
        {"12%%", "12%%"},
        // currency, with either yen sign
        {"¥1,000", 1000.0, kYuan},
        {"￥1,000.5", 1000.5, kYuan2},
        {"-¥500", -500.0, kYuan},
        {"¥-500", -500.0, kYuan},
        {"(¥500)", -500.0, kYuan},
        {"¥ 20", 20.0, kYuan},
        {"¥", "¥"},
        {"¥12%", "¥12%"},
        // fractions after a whole number
        {"1 1/2", 1.5, "# ?/?"},
        {"-2 3/4", -2.75, "# ?/?"},
        {"0 7/16", 0.4375, "# ?\?/?\?"},
        {"1 1/0", "1 1/0"},
        // dates, the year missing being this year's, the day missing the first
        {"2008-12-31", d20081231, kDate},
        {"2008/12/31", d20081231, kDate},
        {"2008年12月31日", d20081231, kChineseDate},
        {"2008-1-5", excelSerial(2008, 1, 5), kDate},
        {"3-5", excelSerial(kThisYear, 3, 5), kMonthDay},
        {"3/5", excelSerial(kThisYear, 3, 5), kMonthDay},
        {"3月5日", excelSerial(kThisYear, 3, 5), kMonthDay},
        {"2024-3", excelSerial(2024, 3, 1), kYearMonth},
        {"2024/3", excelSerial(2024, 3, 1), kYearMonth},
        {"2024年3月", excelSerial(2024, 3, 1), kYearMonth},
        {"2000-2-29", excelSerial(2000, 2, 29), kDate},
        {"2008-2-30", "2008-2-30"},
        {"2-29", "2-29"}, // not in this year
        {"13/5", "13/5"},
        {"1-2-3", "1-2-3"},
        {"2008-12/31", "2008-12/31"},
        {"08-12-31", "08-12-31"},
        {"1899-12-31", "1899-12-31"},
        {"2008-12-31x", "2008-12-31x"},
        // times, and dates with a time
        {"12:30", 0.5208333333333334, "h:mm"},
        {"9:05:30", oleTime(9, 5, 30), "h:mm:ss"},
        {"9:30 PM", oleTime(21, 30, 0), "h:mm AM/PM"},
        {"12:00 am", 0.0, "h:mm AM/PM"},
        {"24:00", "24:00"},
        {"13:00 PM", "13:00 PM"},
        {"2008-12-31 18:30", d20081231 + oleTime(18, 30, 0), "yyyy-m-d h:mm"},
        {"2008-12-31 18:30:15", d20081231 + oleTime(18, 30, 15), "yyyy-m-d h:mm"},
        {"2008年12月31日 8:00", d20081231 + oleTime(8, 0, 0), "yyyy\"年\"m\"月\"d\"日\" h:mm"},
        {"3-5 9:30", excelSerial(kThisYear, 3, 5) + oleTime(9, 30, 0), "yyyy-m-d h:mm"},
        {"2024-3 9:30", "2024-3 9:30"},
        // Booleans, and plain text
        {"true", true},
        {"FALSE", false},
        {"True ", "True "},
        {"√", "√"},
    };
    for (const auto& k : cases) {
        const TypedEntry e = typed(k.text);
        ASSERT_EQ(e.kind, K::Value) << k.text;
        EXPECT_EQ(e.value.kind(), k.value.kind()) << k.text;
        if (k.value.isNumber() && e.value.isNumber())
            EXPECT_NEAR(e.value.number(), k.value.number(), 1e-9 * std::max(1.0, std::abs(k.value.number())))
                << k.text;
        else
            EXPECT_EQ(e.value, k.value) << k.text;
        EXPECT_EQ(e.format, k.format) << k.text;
    }
}

TEST(TypedEntry, MarkersFormulasAndTextCells)
{
    using K = TypedEntry::Kind;
    EXPECT_EQ(typed("").kind, K::Empty);
    EXPECT_EQ(typed("", true).kind, K::Empty);
    const TypedEntry f = typed("=SUM(C8:C32)");
    EXPECT_EQ(f.kind, K::Formula);
    EXPECT_EQ(f.formula, "=SUM(C8:C32)");
    // an apostrophe keeps the rest as it is, in any cell
    struct Case
    {
        const char* text;
        bool textCell;
        const char* kept;
    };
    const std::vector<Case> cases = {
        {"'001", false, "001"},     {"'=A1", false, "=A1"},         {"'", false, ""},
        {"'12%", false, "12%"},     {"'2024", false, "2024"},       {"'001", true, "001"},
        {"0009", true, "0009"},     {"1,000.50", true, "1,000.50"}, {"2024", true, "2024"},
        {"3-5", true, "3-5"},       {"TRUE", true, "TRUE"},         {"=A1", true, "=A1"},
        {" 12% ", true, " 12% "},
    };
    for (const auto& c : cases) {
        const TypedEntry e = typed(c.text, c.textCell);
        EXPECT_EQ(e.kind, K::Value) << c.text;
        EXPECT_EQ(e.value, Variant(c.kept)) << c.text;
        EXPECT_EQ(e.format, "") << c.text;
    }
}

TEST(TypedEntry, WritingTextToCells)
{
    Book b;
    Sheet& s = b["Sheet1"];
    const auto& styles = b.wb.styles();
    auto format = [&](const char* a1) { return styles.get(s.styleAt(at(a1))).numberFormat; };

    // a date, a percent or an amount with separators on a General cell brings its format; on a
    // formatted cell the format stays
    writeValue(b.wb, s, area("A1"), "2008-12-31");
    EXPECT_EQ(s.value(at("A1")), Variant(excelSerial(2008, 12, 31)));
    EXPECT_EQ(format("A1"), "yyyy-m-d");
    writeValue(b.wb, s, area("A3"), "12%");
    EXPECT_EQ(s.value(at("A3")), Variant(0.12));
    EXPECT_EQ(format("A3"), "0%");
    formatCells(b.wb, s, area("A2"), [](Style& st) { st.numberFormat = std::string("yyyy\"年\"m\"月\""); });
    writeValue(b.wb, s, area("A2"), "2008/12/31");
    EXPECT_EQ(format("A2"), "yyyy\"年\"m\"月\"");
    formatCells(b.wb, s, area("A4"), [](Style& st) { st.numberFormat = std::string("#,##0.00_ "); });
    writeValue(b.wb, s, area("A4"), "12%");
    EXPECT_EQ(s.value(at("A4")), Variant(0.12));
    EXPECT_EQ(format("A4"), "#,##0.00_ ");

    // "" empties the cell and keeps its format
    writeValue(b.wb, s, area("A1"), "");
    EXPECT_TRUE(s.value(at("A1")).isEmpty());
    EXPECT_EQ(format("A1"), "yyyy-m-d");

    // a text-formatted cell keeps codes
    formatCells(b.wb, s, area("B1:B3"), [](Style& st) { st.numberFormat = std::string(kTextFormat); });
    writeValue(b.wb, s, area("B1"), "001");
    writeValue(b.wb, s, area("B2"), "2008-12-31");
    EXPECT_EQ(s.value(at("B1")), Variant("001"));
    EXPECT_EQ(s.value(at("B2")), Variant("2008-12-31"));
    EXPECT_EQ(format("B2"), kTextFormat);

    // values that are not text go in as they are
    writeValue(b.wb, s, area("C1"), 5);
    writeValue(b.wb, s, area("C2"), true);
    writeValue(b.wb, s, area("C3"), office::CellError::Ref);
    writeValue(b.wb, s, area("C4"), Variant::date(oleSerial(2008, 12, 31)));
    EXPECT_EQ(s.value(at("C1")), Variant(5.0));
    EXPECT_EQ(s.value(at("C2")), Variant(true));
    EXPECT_EQ(s.value(at("C3")), Variant(office::CellError::Ref));
    EXPECT_EQ(s.value(at("C4")), Variant(excelSerial(2008, 12, 31)));
    EXPECT_EQ(format("C4"), "yyyy-m-d");
}

// A month and day fall in the year of the engine's clock, the one TODAY() reads.
TEST(TypedEntry, MonthAndDayFallInTheClocksYear)
{
    enginetest::Book b;
    b.engine->setClock([] { return excelSerial(2031, 6, 1) + 0.5; });
    b.set("A1", "3-5");
    b.set("A2", "2-29");
    EXPECT_EQ(b.value("A1"), Variant(excelSerial(2031, 3, 5)));
    EXPECT_EQ(b.value("A2"), Variant("2-29"));
}

TEST(TypedEntry, FormulasGoThroughTheHooks)
{
    Book b({"Sheet1", "参数"});
    Sheet& s = b["Sheet1"];
    writeValue(b.wb, s, area("A1"), "=参数!H6");
    EXPECT_EQ(targetOf(b.wb, s, at("A1")), "参数!H6");
    // a syntax error fails and the cell keeps what it had
    writeValue(b.wb, s, area("A2"), "old");
    EXPECT_THROW(writeValue(b.wb, s, area("A2"), "=nosuch!A1"), office::Error);
    EXPECT_EQ(s.value(at("A2")), Variant("old"));
    // an engine without the formula layer refuses formulas the same way
    Workbook bare;
    Sheet& t = bare.addSheet();
    EXPECT_THROW(writeValue(bare, t, area("A1"), "=1+2"), office::Error);
    EXPECT_FALSE(t.cell(at("A1")));
    // a value over a formula removes the formula
    writeValue(b.wb, s, area("A1"), "3");
    EXPECT_EQ(targetOf(b.wb, s, at("A1")), "");
    EXPECT_EQ(s.cells().formulaCount(), 0u);
}
