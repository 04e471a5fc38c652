/*
 * Checks the TEXT function against a table of expected strings covering number formats and date
 * formats. The number formats include digit placeholders, grouping, scaling, sections, percent,
 * exponents, quoted literals and colour tags. A second test covers a cell reference, numeric or
 * date text, a blank and an error as the value. Each case passes the pair (value, format code) to
 * FakeWorkbook::value and compares the result with sameValue, so an expected error such as #VALUE!
 * must come back as that error and not as text. One workbook serves the whole large table; the
 * second test first stores 1234.5 in A1 so its reference argument can be resolved.
 */
#include "function_fixture.h"

namespace office::formula::testing {
namespace {

// One row of the TEXT table: a value, a format code and the result expected. The rows come in
// groups that run one value through the same list of codes, so reading down a group shows that
// value under each code: 12 gives "12", "12.00", "12 ", "$12 ", "00-00-00-12" and "1200.00%". The
// trailing comment on each row is a sheet!cell label for its expected text.
struct TextCase {
    // The number to format, a double even in the date rows. "%" multiplies it by 100, and commas
    // after the last placeholder divide it by 1000 each, so 123456789012 under "#,##,,
    // \"Millions\"" becomes 123456.789012 and prints "123,457 Millions". "0.00E+0" keeps one
    // integer digit and prints a signed exponent with as few digits as needed ("1.20E+1",
    // "-2.50E-9"). General picks its own notation: 25000000000 stays whole, 250000000000 becomes
    // "2.5E+11", and -2.5e-09 gets two exponent digits, "-2.5E-09".
    Variant value;
    // The date rows show how codes read a serial such as 41181 (29 September 2012, a Saturday).
    // "m", "d" and "y" give an unpadded month, an unpadded day and a two-digit year ("9/29/12").
    // "mm" and "dd" pad to two digits. "yyy" and "yyyyy" both give four digits. "ddd" is the short
    // weekday, while "dddd" and "ddddd" both give the full one. "mmm" and "mmmm" are the short and
    // full month, and "mmmmm" is its first letter ("Saturday/S/2012"). Characters such as "/", "-"
    // and "+" are copied as they stand.
    const char* code;
    // Compared exactly, so trailing spaces matter. In "#,##0_);(#,##0)" the semicolon splits two
    // sections: positives and zero use the first, where "_)" leaves a space as wide as ")" (12
    // gives "12 "). Negatives use the second without their minus sign (-12 gives "(12)"), even
    // when they round to zero (-0.333 gives "(0)"). "[Red]" adds no characters. The error rows
    // expect #VALUE! for date codes applied to a serial past 2958465 (31 December 9999 in the DATE
    // tests) or below 0.
    Variant expected;
};

// Excel's own results for TEXT: digit placeholders, grouping and scaling, sections, percent,
// exponents, literals, and dates (out of the calendar: #VALUE!).
TEST(TextFunction, AgreesWithExcel)
{
    // A "0" placeholder always prints a digit, while "#" prints only significant ones: under
    // "[Red]#.#", 0.333 gives ".3", 12 gives "12." with its point kept, and 0 or anything that
    // rounds to zero gives "." with no minus. Values are rounded at the last placeholder, so
    // 12345.6789 under "00-00-00-00" is "00-01-23-46". Surplus integer digits go into the leftmost
    // group ("123456-78-90-12"), and a minus goes before the whole pattern ("-00-00-00-12"). Fixed
    // codes print every integer digit: 1.23456e19 under "0" is twenty digits, not an exponent.
    const std::vector<TextCase> cases = {
        {12.0, "0", "12"}, // NUMBERS!B3
        {12.0, "0.00", "12.00"}, // NUMBERS!C3
        {12.0, "#,##0", "12"}, // NUMBERS!D3
        {12.0, "#,##0_);(#,##0)", "12 "}, // NUMBERS!E3
        {12.0, "$#,##0_);($#,##0)", "$12 "}, // NUMBERS!F3
        {12.0, "00-00-00-00", "00-00-00-12"}, // NUMBERS!G3
        {12.0, "General", "12"}, // NUMBERS!H3
        {12.0, "[Red]#.#", "12."}, // NUMBERS!I3
        {12.0, "#,#.00 \"Millions!\"", "12.00 Millions!"}, // NUMBERS!J3
        {12.0, "0.00%", "1200.00%"}, // NUMBERS!K3
        {12.0, "0.00E+0", "1.20E+1"}, // NUMBERS!M3
        {0.3333333333333333, "0", "0"}, // NUMBERS!B4
        {0.3333333333333333, "0.00", "0.33"}, // NUMBERS!C4
        {0.3333333333333333, "#,##0", "0"}, // NUMBERS!D4
        {0.3333333333333333, "#,##0_);(#,##0)", "0 "}, // NUMBERS!E4
        {0.3333333333333333, "$#,##0_);($#,##0)", "$0 "}, // NUMBERS!F4
        {0.3333333333333333, "00-00-00-00", "00-00-00-00"}, // NUMBERS!G4
        {0.3333333333333333, "General", "0.333333333"}, // NUMBERS!H4
        {0.3333333333333333, "[Red]#.#", ".3"}, // NUMBERS!I4
        {0.3333333333333333, "#,#.00 \"Millions!\"", ".33 Millions!"}, // NUMBERS!J4
        {0.3333333333333333, "0.00%", "33.33%"}, // NUMBERS!K4
        {0.3333333333333333, "0.00E+0", "3.33E-1"}, // NUMBERS!M4
        {12345.6789, "0", "12346"}, // NUMBERS!B5
        {12345.6789, "0.00", "12345.68"}, // NUMBERS!C5
        {12345.6789, "#,##0", "12,346"}, // NUMBERS!D5
        {12345.6789, "#,##0_);(#,##0)", "12,346 "}, // NUMBERS!E5
        {12345.6789, "$#,##0_);($#,##0)", "$12,346 "}, // NUMBERS!F5
        {12345.6789, "00-00-00-00", "00-01-23-46"}, // NUMBERS!G5
        {12345.6789, "General", "12345.6789"}, // NUMBERS!H5
        {12345.6789, "[Red]#.#", "12345.7"}, // NUMBERS!I5
        {12345.6789, "#,#.00 \"Millions!\"", "12,345.68 Millions!"}, // NUMBERS!J5
        {12345.6789, "0.00%", "1234567.89%"}, // NUMBERS!K5
        {12345.6789, "0.00E+0", "1.23E+4"}, // NUMBERS!M5
        {-12.0, "0", "-12"}, // NUMBERS!B6
        {-12.0, "0.00", "-12.00"}, // NUMBERS!C6
        {-12.0, "#,##0", "-12"}, // NUMBERS!D6
        {-12.0, "#,##0_);(#,##0)", "(12)"}, // NUMBERS!E6
        {-12.0, "$#,##0_);($#,##0)", "($12)"}, // NUMBERS!F6
        {-12.0, "00-00-00-00", "-00-00-00-12"}, // NUMBERS!G6
        {-12.0, "General", "-12"}, // NUMBERS!H6
        {-12.0, "[Red]#.#", "-12."}, // NUMBERS!I6
        {-12.0, "#,#.00 \"Millions!\"", "-12.00 Millions!"}, // NUMBERS!J6
        {-12.0, "0.00%", "-1200.00%"}, // NUMBERS!K6
        {-12.0, "0.00E+0", "-1.20E+1"}, // NUMBERS!M6
        {-0.3333333333333333, "0", "0"}, // NUMBERS!B7
        {-0.3333333333333333, "0.00", "-0.33"}, // NUMBERS!C7
        {-0.3333333333333333, "#,##0", "0"}, // NUMBERS!D7
        {-0.3333333333333333, "#,##0_);(#,##0)", "(0)"}, // NUMBERS!E7
        {-0.3333333333333333, "$#,##0_);($#,##0)", "($0)"}, // NUMBERS!F7
        {-0.3333333333333333, "00-00-00-00", "00-00-00-00"}, // NUMBERS!G7
        {-0.3333333333333333, "General", "-0.333333333"}, // NUMBERS!H7
        {-0.3333333333333333, "[Red]#.#", "-.3"}, // NUMBERS!I7
        {-0.3333333333333333, "#,#.00 \"Millions!\"", "-.33 Millions!"}, // NUMBERS!J7
        {-0.3333333333333333, "0.00%", "-33.33%"}, // NUMBERS!K7
        {-0.3333333333333333, "0.00E+0", "-3.33E-1"}, // NUMBERS!M7
        {-12345.6789, "0", "-12346"}, // NUMBERS!B8
        {-12345.6789, "0.00", "-12345.68"}, // NUMBERS!C8
        {-12345.6789, "#,##0", "-12,346"}, // NUMBERS!D8
        {-12345.6789, "#,##0_);(#,##0)", "(12,346)"}, // NUMBERS!E8
        {-12345.6789, "$#,##0_);($#,##0)", "($12,346)"}, // NUMBERS!F8
        {-12345.6789, "00-00-00-00", "-00-01-23-46"}, // NUMBERS!G8
        {-12345.6789, "General", "-12345.6789"}, // NUMBERS!H8
        {-12345.6789, "[Red]#.#", "-12345.7"}, // NUMBERS!I8
        {-12345.6789, "#,#.00 \"Millions!\"", "-12,345.68 Millions!"}, // NUMBERS!J8
        {-12345.6789, "0.00%", "-1234567.89%"}, // NUMBERS!K8
        {-12345.6789, "0.00E+0", "-1.23E+4"}, // NUMBERS!M8
        {0.0, "0", "0"}, // NUMBERS!B9
        {0.0, "0.00", "0.00"}, // NUMBERS!C9
        {0.0, "#,##0", "0"}, // NUMBERS!D9
        {0.0, "#,##0_);(#,##0)", "0 "}, // NUMBERS!E9
        {0.0, "$#,##0_);($#,##0)", "$0 "}, // NUMBERS!F9
        {0.0, "00-00-00-00", "00-00-00-00"}, // NUMBERS!G9
        {0.0, "General", "0"}, // NUMBERS!H9
        {0.0, "[Red]#.#", "."}, // NUMBERS!I9
        {0.0, "#,#.00 \"Millions!\"", ".00 Millions!"}, // NUMBERS!J9
        {0.0, "0.00%", "0.00%"}, // NUMBERS!K9
        {0.0, "0.00E+0", "0.00E+0"}, // NUMBERS!M9
        {123456789012.0, "0", "123456789012"}, // NUMBERS!B10
        {123456789012.0, "0.00", "123456789012.00"}, // NUMBERS!C10
        {123456789012.0, "#,##0", "123,456,789,012"}, // NUMBERS!D10
        {123456789012.0, "#,##0_);(#,##0)", "123,456,789,012 "}, // NUMBERS!E10
        {123456789012.0, "$#,##0_);($#,##0)", "$123,456,789,012 "}, // NUMBERS!F10
        {123456789012.0, "00-00-00-00", "123456-78-90-12"}, // NUMBERS!G10
        {123456789012.0, "General", "1.23457E+11"}, // NUMBERS!H10
        {123456789012.0, "[Red]#.#", "123456789012."}, // NUMBERS!I10
        {123456789012.0, "#,#.00 \"Millions!\"", "123,456,789,012.00 Millions!"}, // NUMBERS!J10
        {123456789012.0, "0.00%", "12345678901200.00%"}, // NUMBERS!K10
        {123456789012.0, "#,##,, \"Millions\"", "123,457 Millions"}, // NUMBERS!L10
        {123456789012.0, "0.00E+0", "1.23E+11"}, // NUMBERS!M10
        {1.2e-16, "0", "0"}, // NUMBERS!B11
        {1.2e-16, "0.00", "0.00"}, // NUMBERS!C11
        {1.2e-16, "#,##0", "0"}, // NUMBERS!D11
        {1.2e-16, "#,##0_);(#,##0)", "0 "}, // NUMBERS!E11
        {1.2e-16, "$#,##0_);($#,##0)", "$0 "}, // NUMBERS!F11
        {1.2e-16, "00-00-00-00", "00-00-00-00"}, // NUMBERS!G11
        {1.2e-16, "General", "1.2E-16"}, // NUMBERS!H11
        {1.2e-16, "[Red]#.#", "."}, // NUMBERS!I11
        {1.2e-16, "#,#.00 \"Millions!\"", ".00 Millions!"}, // NUMBERS!J11
        {1.2e-16, "0.00%", "0.00%"}, // NUMBERS!K11
        {1.2e-16, "0.00E+0", "1.20E-16"}, // NUMBERS!M11
        {1.23456e+19, "0", "12345600000000000000"}, // NUMBERS!B12
        {1.23456e+19, "0.00", "12345600000000000000.00"}, // NUMBERS!C12
        {1.23456e+19, "#,##0", "12,345,600,000,000,000,000"}, // NUMBERS!D12
        {1.23456e+19, "#,##0_);(#,##0)", "12,345,600,000,000,000,000 "}, // NUMBERS!E12
        {1.23456e+19, "$#,##0_);($#,##0)", "$12,345,600,000,000,000,000 "}, // NUMBERS!F12
        {1.23456e+19, "00-00-00-00", "12345600000000-00-00-00"}, // NUMBERS!G12
        {1.23456e+19, "General", "1.23456E+19"}, // NUMBERS!H12
        {1.23456e+19, "[Red]#.#", "12345600000000000000."}, // NUMBERS!I12
        {1.23456e+19, "#,#.00 \"Millions!\"", "12,345,600,000,000,000,000.00 Millions!"}, // NUMBERS!J12
        {1.23456e+19, "0.00%", "1234560000000000000000.00%"}, // NUMBERS!K12
        {1.23456e+19, "0.00E+0", "1.23E+19"}, // NUMBERS!M12
        {25000000000.0, "0", "25000000000"}, // NUMBERS!B13
        {25000000000.0, "0.00", "25000000000.00"}, // NUMBERS!C13
        {25000000000.0, "#,##0", "25,000,000,000"}, // NUMBERS!D13
        {25000000000.0, "#,##0_);(#,##0)", "25,000,000,000 "}, // NUMBERS!E13
        {25000000000.0, "$#,##0_);($#,##0)", "$25,000,000,000 "}, // NUMBERS!F13
        {25000000000.0, "00-00-00-00", "25000-00-00-00"}, // NUMBERS!G13
        {25000000000.0, "General", "25000000000"}, // NUMBERS!H13
        {25000000000.0, "[Red]#.#", "25000000000."}, // NUMBERS!I13
        {25000000000.0, "#,#.00 \"Millions!\"", "25,000,000,000.00 Millions!"}, // NUMBERS!J13
        {25000000000.0, "0.00%", "2500000000000.00%"}, // NUMBERS!K13
        {25000000000.0, "0.00E+0", "2.50E+10"}, // NUMBERS!M13
        {250000000000.0, "0", "250000000000"}, // NUMBERS!B14
        {250000000000.0, "0.00", "250000000000.00"}, // NUMBERS!C14
        {250000000000.0, "#,##0", "250,000,000,000"}, // NUMBERS!D14
        {250000000000.0, "#,##0_);(#,##0)", "250,000,000,000 "}, // NUMBERS!E14
        {250000000000.0, "$#,##0_);($#,##0)", "$250,000,000,000 "}, // NUMBERS!F14
        {250000000000.0, "00-00-00-00", "250000-00-00-00"}, // NUMBERS!G14
        {250000000000.0, "General", "2.5E+11"}, // NUMBERS!H14
        {250000000000.0, "[Red]#.#", "250000000000."}, // NUMBERS!I14
        {250000000000.0, "#,#.00 \"Millions!\"", "250,000,000,000.00 Millions!"}, // NUMBERS!J14
        {250000000000.0, "0.00%", "25000000000000.00%"}, // NUMBERS!K14
        {250000000000.0, "0.00E+0", "2.50E+11"}, // NUMBERS!M14
        {1e+16, "0", "10000000000000000"}, // NUMBERS!B15
        {1e+16, "0.00", "10000000000000000.00"}, // NUMBERS!C15
        {1e+16, "#,##0", "10,000,000,000,000,000"}, // NUMBERS!D15
        {1e+16, "#,##0_);(#,##0)", "10,000,000,000,000,000 "}, // NUMBERS!E15
        {1e+16, "$#,##0_);($#,##0)", "$10,000,000,000,000,000 "}, // NUMBERS!F15
        {1e+16, "00-00-00-00", "10000000000-00-00-00"}, // NUMBERS!G15
        {1e+16, "General", "1E+16"}, // NUMBERS!H15
        {1e+16, "[Red]#.#", "10000000000000000."}, // NUMBERS!I15
        {1e+16, "#,#.00 \"Millions!\"", "10,000,000,000,000,000.00 Millions!"}, // NUMBERS!J15
        {1e+16, "0.00%", "1000000000000000000.00%"}, // NUMBERS!K15
        {1e+16, "0.00E+0", "1.00E+16"}, // NUMBERS!M15
        {1e-16, "0", "0"}, // NUMBERS!B16
        {1e-16, "0.00", "0.00"}, // NUMBERS!C16
        {1e-16, "#,##0", "0"}, // NUMBERS!D16
        {1e-16, "#,##0_);(#,##0)", "0 "}, // NUMBERS!E16
        {1e-16, "$#,##0_);($#,##0)", "$0 "}, // NUMBERS!F16
        {1e-16, "00-00-00-00", "00-00-00-00"}, // NUMBERS!G16
        {1e-16, "General", "1E-16"}, // NUMBERS!H16
        {1e-16, "[Red]#.#", "."}, // NUMBERS!I16
        {1e-16, "#,#.00 \"Millions!\"", ".00 Millions!"}, // NUMBERS!J16
        {1e-16, "0.00%", "0.00%"}, // NUMBERS!K16
        {1e-16, "0.00E+0", "1.00E-16"}, // NUMBERS!M16
        {-2.7e-18, "0", "0"}, // NUMBERS!B17
        {-2.7e-18, "0.00", "0.00"}, // NUMBERS!C17
        {-2.7e-18, "#,##0", "0"}, // NUMBERS!D17
        {-2.7e-18, "#,##0_);(#,##0)", "(0)"}, // NUMBERS!E17
        {-2.7e-18, "$#,##0_);($#,##0)", "($0)"}, // NUMBERS!F17
        {-2.7e-18, "00-00-00-00", "00-00-00-00"}, // NUMBERS!G17
        {-2.7e-18, "General", "-2.7E-18"}, // NUMBERS!H17
        {-2.7e-18, "[Red]#.#", "."}, // NUMBERS!I17
        {-2.7e-18, "#,#.00 \"Millions!\"", ".00 Millions!"}, // NUMBERS!J17
        {-2.7e-18, "0.00%", "0.00%"}, // NUMBERS!K17
        {-2.7e-18, "0.00E+0", "-2.70E-18"}, // NUMBERS!M17
        {-2.5e-10, "0", "0"}, // NUMBERS!B18
        {-2.5e-10, "0.00", "0.00"}, // NUMBERS!C18
        {-2.5e-10, "#,##0", "0"}, // NUMBERS!D18
        {-2.5e-10, "#,##0_);(#,##0)", "(0)"}, // NUMBERS!E18
        {-2.5e-10, "$#,##0_);($#,##0)", "($0)"}, // NUMBERS!F18
        {-2.5e-10, "00-00-00-00", "00-00-00-00"}, // NUMBERS!G18
        {-2.5e-10, "General", "-2.5E-10"}, // NUMBERS!H18
        {-2.5e-10, "[Red]#.#", "."}, // NUMBERS!I18
        {-2.5e-10, "#,#.00 \"Millions!\"", ".00 Millions!"}, // NUMBERS!J18
        {-2.5e-10, "0.00%", "0.00%"}, // NUMBERS!K18
        {-2.5e-10, "0.00E+0", "-2.50E-10"}, // NUMBERS!M18
        {-2.5e-09, "0", "0"}, // NUMBERS!B19
        {-2.5e-09, "0.00", "0.00"}, // NUMBERS!C19
        {-2.5e-09, "#,##0", "0"}, // NUMBERS!D19
        {-2.5e-09, "#,##0_);(#,##0)", "(0)"}, // NUMBERS!E19
        {-2.5e-09, "$#,##0_);($#,##0)", "($0)"}, // NUMBERS!F19
        {-2.5e-09, "00-00-00-00", "00-00-00-00"}, // NUMBERS!G19
        {-2.5e-09, "General", "-2.5E-09"}, // NUMBERS!H19
        {-2.5e-09, "[Red]#.#", "."}, // NUMBERS!I19
        {-2.5e-09, "#,#.00 \"Millions!\"", ".00 Millions!"}, // NUMBERS!J19
        {-2.5e-09, "0.00%", "0.00%"}, // NUMBERS!K19
        {-2.5e-09, "0.00E+0", "-2.50E-9"}, // NUMBERS!M19
        {-1e-08, "0", "0"}, // NUMBERS!B20
        {-1e-08, "0.00", "0.00"}, // NUMBERS!C20
        {-1e-08, "#,##0", "0"}, // NUMBERS!D20
        {-1e-08, "#,##0_);(#,##0)", "(0)"}, // NUMBERS!E20
        {-1e-08, "$#,##0_);($#,##0)", "($0)"}, // NUMBERS!F20
        {-1e-08, "00-00-00-00", "00-00-00-00"}, // NUMBERS!G20
        {-1e-08, "General", "-0.00000001"}, // NUMBERS!H20
        {-1e-08, "[Red]#.#", "."}, // NUMBERS!I20
        {-1e-08, "#,#.00 \"Millions!\"", ".00 Millions!"}, // NUMBERS!J20
        {-1e-08, "0.00%", "0.00%"}, // NUMBERS!K20
        {-1e-08, "0.00E+0", "-1.00E-8"}, // NUMBERS!M20
        {-1000000000.0, "0", "-1000000000"}, // NUMBERS!B21
        {-1000000000.0, "0.00", "-1000000000.00"}, // NUMBERS!C21
        {-1000000000.0, "#,##0", "-1,000,000,000"}, // NUMBERS!D21
        {-1000000000.0, "#,##0_);(#,##0)", "(1,000,000,000)"}, // NUMBERS!E21
        {-1000000000.0, "$#,##0_);($#,##0)", "($1,000,000,000)"}, // NUMBERS!F21
        {-1000000000.0, "00-00-00-00", "-1000-00-00-00"}, // NUMBERS!G21
        {-1000000000.0, "General", "-1000000000"}, // NUMBERS!H21
        {-1000000000.0, "[Red]#.#", "-1000000000."}, // NUMBERS!I21
        {-1000000000.0, "#,#.00 \"Millions!\"", "-1,000,000,000.00 Millions!"}, // NUMBERS!J21
        {-1000000000.0, "0.00%", "-100000000000.00%"}, // NUMBERS!K21
        {-1000000000.0, "0.00E+0", "-1.00E+9"}, // NUMBERS!M21
        {41181.0, "m/d/y", "9/29/12"}, // DATES!B2
        {41181.0, "dd/mm--yy", "29/09--12"}, // DATES!C2
        {41181.0, "ddd--/--mmm--/++yyy", "Sat--/--Sep--/++2012"}, // DATES!D2
        {41181.0, "dddd/mmmm/yyyyy", "Saturday/September/2012"}, // DATES!E2
        {41181.0, "ddddd/mmmmm/yyyyy", "Saturday/S/2012"}, // DATES!F2
        {41304.0, "m/d/y", "1/30/13"}, // DATES!B3
        {41304.0, "dd/mm--yy", "30/01--13"}, // DATES!C3
        {41304.0, "ddd--/--mmm--/++yyy", "Wed--/--Jan--/++2013"}, // DATES!D3
        {41304.0, "dddd/mmmm/yyyyy", "Wednesday/January/2013"}, // DATES!E3
        {41304.0, "ddddd/mmmmm/yyyyy", "Wednesday/J/2013"}, // DATES!F3
        {41427.0, "m/d/y", "6/2/13"}, // DATES!B4
        {41427.0, "dd/mm--yy", "02/06--13"}, // DATES!C4
        {41427.0, "ddd--/--mmm--/++yyy", "Sun--/--Jun--/++2013"}, // DATES!D4
        {41427.0, "dddd/mmmm/yyyyy", "Sunday/June/2013"}, // DATES!E4
        {41427.0, "ddddd/mmmmm/yyyyy", "Sunday/J/2013"}, // DATES!F4
        {41550.0, "m/d/y", "10/3/13"}, // DATES!B5
        {41550.0, "dd/mm--yy", "03/10--13"}, // DATES!C5
        {41550.0, "ddd--/--mmm--/++yyy", "Thu--/--Oct--/++2013"}, // DATES!D5
        {41550.0, "dddd/mmmm/yyyyy", "Thursday/October/2013"}, // DATES!E5
        {41550.0, "ddddd/mmmmm/yyyyy", "Thursday/O/2013"}, // DATES!F5
        {41673.0, "m/d/y", "2/3/14"}, // DATES!B6
        {41673.0, "dd/mm--yy", "03/02--14"}, // DATES!C6
        {41673.0, "ddd--/--mmm--/++yyy", "Mon--/--Feb--/++2014"}, // DATES!D6
        {41673.0, "dddd/mmmm/yyyyy", "Monday/February/2014"}, // DATES!E6
        {41673.0, "ddddd/mmmmm/yyyyy", "Monday/F/2014"}, // DATES!F6
        {41796.0, "m/d/y", "6/6/14"}, // DATES!B7
        {41796.0, "dd/mm--yy", "06/06--14"}, // DATES!C7
        {41796.0, "ddd--/--mmm--/++yyy", "Fri--/--Jun--/++2014"}, // DATES!D7
        {41796.0, "dddd/mmmm/yyyyy", "Friday/June/2014"}, // DATES!E7
        {41796.0, "ddddd/mmmmm/yyyyy", "Friday/J/2014"}, // DATES!F7
        {41919.0, "m/d/y", "10/7/14"}, // DATES!B8
        {41919.0, "dd/mm--yy", "07/10--14"}, // DATES!C8
        {41919.0, "ddd--/--mmm--/++yyy", "Tue--/--Oct--/++2014"}, // DATES!D8
        {41919.0, "dddd/mmmm/yyyyy", "Tuesday/October/2014"}, // DATES!E8
        {41919.0, "ddddd/mmmmm/yyyyy", "Tuesday/O/2014"}, // DATES!F8
        {42042.0, "m/d/y", "2/7/15"}, // DATES!B9
        {42042.0, "dd/mm--yy", "07/02--15"}, // DATES!C9
        {42042.0, "ddd--/--mmm--/++yyy", "Sat--/--Feb--/++2015"}, // DATES!D9
        {42042.0, "dddd/mmmm/yyyyy", "Saturday/February/2015"}, // DATES!E9
        {42042.0, "ddddd/mmmmm/yyyyy", "Saturday/F/2015"}, // DATES!F9
        {42165.0, "m/d/y", "6/10/15"}, // DATES!B10
        {42165.0, "dd/mm--yy", "10/06--15"}, // DATES!C10
        {42165.0, "ddd--/--mmm--/++yyy", "Wed--/--Jun--/++2015"}, // DATES!D10
        {42165.0, "dddd/mmmm/yyyyy", "Wednesday/June/2015"}, // DATES!E10
        {42165.0, "ddddd/mmmmm/yyyyy", "Wednesday/J/2015"}, // DATES!F10
        {42288.0, "m/d/y", "10/11/15"}, // DATES!B11
        {42288.0, "dd/mm--yy", "11/10--15"}, // DATES!C11
        {42288.0, "ddd--/--mmm--/++yyy", "Sun--/--Oct--/++2015"}, // DATES!D11
        {42288.0, "dddd/mmmm/yyyyy", "Sunday/October/2015"}, // DATES!E11
        {42288.0, "ddddd/mmmmm/yyyyy", "Sunday/O/2015"}, // DATES!F11
        {42411.0, "m/d/y", "2/11/16"}, // DATES!B12
        {42411.0, "dd/mm--yy", "11/02--16"}, // DATES!C12
        {42411.0, "ddd--/--mmm--/++yyy", "Thu--/--Feb--/++2016"}, // DATES!D12
        {42411.0, "dddd/mmmm/yyyyy", "Thursday/February/2016"}, // DATES!E12
        {42411.0, "ddddd/mmmmm/yyyyy", "Thursday/F/2016"}, // DATES!F12
        {42534.0, "m/d/y", "6/13/16"}, // DATES!B13
        {42534.0, "dd/mm--yy", "13/06--16"}, // DATES!C13
        {42534.0, "ddd--/--mmm--/++yyy", "Mon--/--Jun--/++2016"}, // DATES!D13
        {42534.0, "dddd/mmmm/yyyyy", "Monday/June/2016"}, // DATES!E13
        {42534.0, "ddddd/mmmmm/yyyyy", "Monday/J/2016"}, // DATES!F13
        {42657.0, "m/d/y", "10/14/16"}, // DATES!B14
        {42657.0, "dd/mm--yy", "14/10--16"}, // DATES!C14
        {42657.0, "ddd--/--mmm--/++yyy", "Fri--/--Oct--/++2016"}, // DATES!D14
        {42657.0, "dddd/mmmm/yyyyy", "Friday/October/2016"}, // DATES!E14
        {42657.0, "ddddd/mmmmm/yyyyy", "Friday/O/2016"}, // DATES!F14
        {100.0, "m/d/y", "4/9/00"}, // DATES!B16
        {100.0, "dd/mm--yy", "09/04--00"}, // DATES!C16
        {100.0, "ddd--/--mmm--/++yyy", "Mon--/--Apr--/++1900"}, // DATES!D16
        {100.0, "dddd/mmmm/yyyyy", "Monday/April/1900"}, // DATES!E16
        {100.0, "ddddd/mmmmm/yyyyy", "Monday/A/1900"}, // DATES!F16
        {222.0, "m/d/y", "8/9/00"}, // DATES!B17
        {222.0, "dd/mm--yy", "09/08--00"}, // DATES!C17
        {222.0, "ddd--/--mmm--/++yyy", "Thu--/--Aug--/++1900"}, // DATES!D17
        {222.0, "dddd/mmmm/yyyyy", "Thursday/August/1900"}, // DATES!E17
        {222.0, "ddddd/mmmmm/yyyyy", "Thursday/A/1900"}, // DATES!F17
        {42000.0, "m/d/y", "12/27/14"}, // DATES!B18
        {42000.0, "dd/mm--yy", "27/12--14"}, // DATES!C18
        {42000.0, "ddd--/--mmm--/++yyy", "Sat--/--Dec--/++2014"}, // DATES!D18
        {42000.0, "dddd/mmmm/yyyyy", "Saturday/December/2014"}, // DATES!E18
        {42000.0, "ddddd/mmmmm/yyyyy", "Saturday/D/2014"}, // DATES!F18
        {43123.0, "m/d/y", "1/23/18"}, // DATES!B19
        {43123.0, "dd/mm--yy", "23/01--18"}, // DATES!C19
        {43123.0, "ddd--/--mmm--/++yyy", "Tue--/--Jan--/++2018"}, // DATES!D19
        {43123.0, "dddd/mmmm/yyyyy", "Tuesday/January/2018"}, // DATES!E19
        {43123.0, "ddddd/mmmmm/yyyyy", "Tuesday/J/2018"}, // DATES!F19
        {44123.0, "m/d/y", "10/19/20"}, // DATES!B20
        {44123.0, "dd/mm--yy", "19/10--20"}, // DATES!C20
        {44123.0, "ddd--/--mmm--/++yyy", "Mon--/--Oct--/++2020"}, // DATES!D20
        {44123.0, "dddd/mmmm/yyyyy", "Monday/October/2020"}, // DATES!E20
        {44123.0, "ddddd/mmmmm/yyyyy", "Monday/O/2020"}, // DATES!F20
        {44124.0, "m/d/y", "10/20/20"}, // DATES!B21
        {44124.0, "dd/mm--yy", "20/10--20"}, // DATES!C21
        {44124.0, "ddd--/--mmm--/++yyy", "Tue--/--Oct--/++2020"}, // DATES!D21
        {44124.0, "dddd/mmmm/yyyyy", "Tuesday/October/2020"}, // DATES!E21
        {44124.0, "ddddd/mmmmm/yyyyy", "Tuesday/O/2020"}, // DATES!F21
        {45125.0, "m/d/y", "7/18/23"}, // DATES!B22
        {45125.0, "dd/mm--yy", "18/07--23"}, // DATES!C22
        {45125.0, "ddd--/--mmm--/++yyy", "Tue--/--Jul--/++2023"}, // DATES!D22
        {45125.0, "dddd/mmmm/yyyyy", "Tuesday/July/2023"}, // DATES!E22
        {45125.0, "ddddd/mmmmm/yyyyy", "Tuesday/J/2023"}, // DATES!F22
        {55321.0, "m/d/y", "6/17/51"}, // DATES!B23
        {55321.0, "dd/mm--yy", "17/06--51"}, // DATES!C23
        {55321.0, "ddd--/--mmm--/++yyy", "Sat--/--Jun--/++2051"}, // DATES!D23
        {55321.0, "dddd/mmmm/yyyyy", "Saturday/June/2051"}, // DATES!E23
        {55321.0, "ddddd/mmmmm/yyyyy", "Saturday/J/2051"}, // DATES!F23
        {2958465.0, "m/d/y", "12/31/99"}, // DATES!B24
        {2958465.0, "dd/mm--yy", "31/12--99"}, // DATES!C24
        {2958465.0, "ddd--/--mmm--/++yyy", "Fri--/--Dec--/++9999"}, // DATES!D24
        {2958465.0, "dddd/mmmm/yyyyy", "Friday/December/9999"}, // DATES!E24
        {2958465.0, "ddddd/mmmmm/yyyyy", "Friday/D/9999"}, // DATES!F24
        {2958466.0, "m/d/y", CellError::Value}, // DATES!B25
        {2958466.0, "dd/mm--yy", CellError::Value}, // DATES!C25
        {2958466.0, "ddd--/--mmm--/++yyy", CellError::Value}, // DATES!D25
        {2958466.0, "dddd/mmmm/yyyyy", CellError::Value}, // DATES!E25
        {2958466.0, "ddddd/mmmmm/yyyyy", CellError::Value}, // DATES!F25
        {-1.0, "m/d/y", CellError::Value}, // DATES!B26
        {-1.0, "dd/mm--yy", CellError::Value}, // DATES!C26
        {-1.0, "ddd--/--mmm--/++yyy", CellError::Value}, // DATES!D26
        {-1.0, "dddd/mmmm/yyyyy", CellError::Value}, // DATES!E26
        {-1.0, "ddddd/mmmmm/yyyyy", CellError::Value}, // DATES!F26
    };
    // No row refers to a cell, so one empty workbook serves every case and no state from one row
    // affects the next.
    FakeWorkbook wb;
    // sameValue must match the kind as well as the content, so a string where an error is expected
    // fails. The message rebuilds the call as TEXT(value, "code") so a failing row can be found in
    // the table.
    for (const auto& c : cases)
        EXPECT_TRUE(sameValue(wb.value("TEXT", {c.value, c.code}), c.expected))
            << "TEXT(" << c.value.debugString() << ", \"" << c.code << "\")";
}

// Formats a reference, text and non-number values as the workbook's formulas pass them. The value
// argument is resolved and, where possible, converted to a number before the code is applied.
TEST(TextFunction, FormatsTheWorkbooksUse)
{
    // A fresh workbook, filled only with the one cell this test reads.
    FakeWorkbook wb;
    // Read back through ref("A1") in the first row below: 1234.5 under "#,##0.00" gives
    // "1,234.50".
    wb.set("A1", 1234.5);
    // Text that reads as a number or a date is converted first, so both "39813" and "2008-12-31"
    // come out as 31 December 2008, serial 39813. Non-ASCII literals such as 年 are copied around
    // the date parts. Text that does not convert, like "√", comes back as it is rather than as
    // #VALUE!. A blank formats as 0 ("0.00"), and an error argument such as #N/A is returned
    // unchanged. -1 under a date code is #VALUE!, as in the large table.
    runCases(wb, {
        {"TEXT", {ref("A1"), "#,##0.00"}, "1,234.50"},
        {"TEXT", {39813, "yyyy年m月d日"}, "2008年12月31日"},
        {"TEXT", {39813, "yyyy-mm-dd"}, "2008-12-31"},
        {"TEXT", {"39813", "yyyy-m-d"}, "2008-12-31"},     // numeric text is formatted as a number
        {"TEXT", {"2008-12-31", "yyyy年m月d日"}, "2008年12月31日"},
        {"TEXT", {"√", "0.00"}, "√"},
        {"TEXT", {Variant(), "0.00"}, "0.00"},
        {"TEXT", {0.5, "0%"}, "50%"},
        {"TEXT", {CellError::NA, "0"}, Variant(CellError::NA)},
        {"TEXT", {-1, "yyyy-m-d"}, Variant(CellError::Value)},
    });
}

} // namespace
} // namespace office::formula::testing
