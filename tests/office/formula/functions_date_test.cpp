/*
 * Checks DATE, YEAR, MONTH, DAY, DAYS360 and TODAY on a FakeWorkbook. Each case is either a row
 * handed to runCases (function name, arguments, expected result) or a direct wb.value call
 * compared with sameValue. Expected serials are fixed numbers or come from ymd, and error
 * arguments are expected to pass through unchanged.
 */
#include "function_fixture.h"

#include "office/automation/dates.h"

namespace office::formula::testing {
namespace {

// Shared error results: #NUM! for serials or dates outside the calendar, #VALUE! for text that is
// neither a number nor a date, and #DIV/0! for an error argument that passes through.
const Variant kValue = CellError::Value, kNum = CellError::Num, kDiv0 = CellError::Div0;

// Rows built with ymd hold only as far as excelSerial agrees with DATE; the fixed serials such as
// 44562 check both against plain numbers.
double ymd(int y, int m, int d) { return excelSerial(y, m, d); }

// Overflow carries into the next unit: DATE(1976,1,60) is January's 31 days plus 29, which is 29
// February in leap 1976 but 1 March in 1975. Serial 60 stands for 29 February 1900, so
// DATE(1900,3,0) is 60 and 1 March 1900 is 61. Fractional days are truncated and numeric text
// converts.
TEST(DateFunctions, DateRollsOverAndKeepsThe1900Quirk)
{
    FakeWorkbook wb;
    runCases(wb, {
        {"DATE", {2022, 1, 1}, 44562.0},
        {"DATE", {2022, 13, 1}, ymd(2023, 1, 1)},
        {"DATE", {9999, 12, 31}, 2958465.0},
        {"DATE", {9999, 13, -1}, kNum},
        {"DATE", {0, 0, 1}, kNum},              // before the first serial
        {"DATE", {1976, 1, 60}, ymd(1976, 2, 29)},
        {"DATE", {1975, 1, 60}, ymd(1975, 3, 1)},
        {"DATE", {2000, 1, 60}, ymd(2000, 2, 29)},
        {"DATE", {2023, 12, 4.9}, ymd(2023, 12, 4)},
        {"DATE", {108, 1, 1}, ymd(2008, 1, 1)}, // years below 1900 count from 1900
        {"DATE", {10000, 1, 1}, kNum},
        {"DATE", {-1, 1, 1}, kNum},
        {"DATE", {1900, 1, 1}, 1.0},
        {"DATE", {1900, 2, 29}, 60.0},
        {"DATE", {1900, 3, 0}, 60.0},
        {"DATE", {1900, 2, 30}, 61.0},
        {"DATE", {1900, 3, 1}, 61.0},
        {"DATE", {"2008", "12", "31"}, 39813.0},
        {"DATE", {"x", 1, 1}, kValue},
        {"DATE", {2008, CellError::Div0, 1}, kDiv0},
    });
}

// The time part is dropped, so 32112.5 is 1 December 1987. Serial 0 gives the day-0 date
// 1900-01-00, 60 gives 29 February 1900, and date text in either written form is parsed before it
// is split.
TEST(DateFunctions, YearMonthDayOfSerials)
{
    FakeWorkbook wb;
    struct Row {
        Operand serial;
        Variant year, month, day;
    };
    const std::vector<Row> rows = {
        {32111, 1987.0, 11.0, 30.0},
        {32112.5, 1987.0, 12.0, 1.0},
        {40041, 2009.0, 8.0, 16.0},
        {123452, 2237.0, 12.0, 30.0},
        {61, 1900.0, 3.0, 1.0},
        {60, 1900.0, 2.0, 29.0},
        {0, 1900.0, 1.0, 0.0},
        {-1, kNum, kNum, kNum},
        {"qwerty", kValue, kValue, kValue},
        {"2008-12-31", 2008.0, 12.0, 31.0},
        {"2008年12月31日", 2008.0, 12.0, 31.0},
        {CellError::Div0, kDiv0, kDiv0, kDiv0},
    };
    // On failure the operand as resolved by scalarOf is printed, so the failing row can be told
    // apart.
    for (const auto& r : rows) {
        EXPECT_TRUE(sameValue(wb.value("YEAR", {r.serial}), r.year)) << scalarOf(r.serial, wb).debugString();
        EXPECT_TRUE(sameValue(wb.value("MONTH", {r.serial}), r.month)) << scalarOf(r.serial, wb).debugString();
        EXPECT_TRUE(sameValue(wb.value("DAY", {r.serial}), r.day)) << scalarOf(r.serial, wb).debugString();
    }
}

// Excel's own results, including where they differ from its documentation at the end of
// February: an end date there is not moved to the 30th.
TEST(DateFunctions, Days360UsMethodAsExcelComputesIt)
{
    // A start on the last day of February counts as the 30th: 2024-02-29 to 2025-02-28 is 360 +
    // (28 - 30) = 358, and 2025-10-12 to 2026-02-04 is 360 - 8*30 - 8 = 112. Times round to the
    // second before being dropped, and a blank counts as 0. Any nonzero method or the text TRUE
    // selects the European rule, where a 31st becomes the 30th.
    FakeWorkbook wb;
    runCases(wb, {
        {"DAYS360", {ymd(2025, 1, 1), ymd(2025, 1, 10)}, 9.0},
        {"DAYS360", {ymd(2025, 1, 1), ymd(2026, 1, 1)}, 360.0},
        {"DAYS360", {ymd(2024, 1, 1), ymd(2025, 1, 1)}, 360.0},
        {"DAYS360", {ymd(1990, 5, 12), ymd(9990, 5, 12)}, 2880000.0},
        {"DAYS360", {ymd(2025, 1, 10), ymd(2025, 1, 1)}, -9.0},
        {"DAYS360", {ymd(2025, 10, 12), ymd(2026, 2, 4)}, 112.0},
        {"DAYS360", {ymd(2024, 2, 28), ymd(2024, 3, 1)}, 3.0},
        {"DAYS360", {ymd(2024, 2, 1), ymd(2024, 3, 1)}, 30.0},
        {"DAYS360", {ymd(2024, 2, 29), ymd(2025, 2, 28)}, 358.0},
        {"DAYS360", {ymd(2025, 2, 28), ymd(2025, 3, 1)}, 1.0},
        {"DAYS360", {ymd(2025, 6, 30), ymd(2025, 7, 31)}, 30.0},
        {"DAYS360", {ymd(2025, 7, 30), ymd(2025, 7, 31)}, 0.0},
        {"DAYS360", {ymd(2024, 1, 31), ymd(2024, 2, 28)}, 28.0},
        {"DAYS360", {ymd(2025, 1, 1), ymd(2025, 1, 31)}, 30.0},   // end on the 31st, start not the 30th
        {"DAYS360", {ymd(2025, 1, 30), ymd(2025, 3, 31)}, 60.0},
        {"DAYS360", {45667.6875, 45670}, 3.0},                     // times of day are dropped
        {"DAYS360", {45667.00069444445, 45667.99930555555}, 0.0},
        {"DAYS360", {45670.99930555555, 45671.00069444445}, 1.0},
        {"DAYS360", {45992.000001, 46000.999999}, 9.0},            // to the nearest second first
        {"DAYS360", {6, 9}, 3.0},
        {"DAYS360", {0, 1}, 1.0},
        {"DAYS360", {Variant(), 10}, 10.0},
        {"DAYS360", {10, Variant()}, -10.0},
        {"DAYS360", {false, true}, 1.0},
        {"DAYS360", {-10, -5}, kNum},
        {"DAYS360", {CellError::Div0, 10}, kDiv0},
        {"DAYS360", {"2025-1-7", "2025/10/1"}, 264.0},
        {"DAYS360", {"def", "abc"}, kValue},
        // the European method
        {"DAYS360", {ymd(2025, 1, 1), ymd(2025, 1, 31), true}, 29.0},
        {"DAYS360", {ymd(2025, 1, 1), ymd(2025, 1, 31), 18}, 29.0},
        {"DAYS360", {ymd(2025, 1, 1), ymd(2025, 1, 31), 0}, 30.0},
        {"DAYS360", {ymd(2025, 1, 1), ymd(2025, 1, 31), "TRUE"}, 29.0},
        {"DAYS360", {ymd(2025, 1, 1), ymd(2025, 1, 31), "abc"}, kValue},
        {"DAYS360", {ymd(2025, 1, 1), ymd(2025, 1, 31), " TRUE"}, kValue},
    });
}

// TODAY drops the fraction of wb.clock, so 45000.75 gives 45000, and it must mark the workbook
// volatile.
TEST(DateFunctions, TodayComesFromTheContextClockAndIsVolatile)
{
    FakeWorkbook wb;
    wb.clock = 45000.75;
    EXPECT_TRUE(sameValue(wb.value("TODAY", {}), 45000.0));
    EXPECT_TRUE(wb.volatileMarked);
    EXPECT_TRUE(sameValue(wb.value("TODAY", {1}), kValue)); // takes no argument
}

} // namespace
} // namespace office::formula::testing
