#include "function_fixture.h"

namespace office::formula::testing {
namespace {

const Variant kDiv0 = CellError::Div0, kValue = CellError::Value, kNA = CellError::NA;

TEST(MathFunctions, SumSkipsTextAndLogicalsInRangesButCoercesTypedArguments)
{
    FakeWorkbook wb;
    wb.set("A1", 1.5);
    wb.set("A2", "2");   // numeric text in a range: ignored
    wb.set("A3", true);  // a logical in a range: ignored
    wb.set("A4", "√");
    wb.set("A5", 4.0);
    wb.set("B1", CellError::NA);
    runCases(wb, {
        {"SUM", {ref("A1:A6")}, 5.5},
        {"SUM", {ref("A:A")}, 5.5},
        {"SUM", {"2", true, 1}, 4.0},        // typed arguments are coerced
        {"SUM", {"abc"}, kValue},
        {"SUM", {ref("A1:B2")}, kNA},        // an error in the range wins
        {"SUM", {ref("A1"), Missing{}, 3}, 4.5},
        {"SUM", {ref("C1:C9")}, 0.0},
        {"PRODUCT", {ref("A1:A6"), 2}, 12.0},
        {"PRODUCT", {ref("C1:C9")}, 0.0},
        {"PRODUCT", {"3", 4}, 12.0},
    });
}

TEST(MathFunctions, SumOfSeveralAreas)
{
    FakeWorkbook wb;
    wb.set("A1", 1.0);
    wb.set("C3", 10.0);
    wb.set("A1", 100.0, kSheet2);
    EXPECT_TRUE(sameValue(wb.value("SUM", {Reference{{area("A1"), area("C1:C5"), area("A1", kSheet2)}}}), 111.0));
}

TEST(MathFunctions, IntegerPartsAndRemainders)
{
    FakeWorkbook wb;
    runCases(wb, {
        {"ABS", {-2.5}, 2.5},
        {"ABS", {"-3"}, 3.0},
        {"INT", {7.9}, 7.0},
        {"INT", {-7.1}, -8.0},               // towards minus infinity
        {"INT", {Variant()}, 0.0},
        {"INT", {"x"}, kValue},
        {"INT", {"2024-01-10"}, 45301.0},
        {"INT", {" 2024-01-10 "}, kValue},  // blanks around a number are fine, around a date not
        {"INT", {" 12.5 "}, 12.0},
        // MOD takes the divisor's sign
        {"MOD", {5, 2}, 1.0},
        {"MOD", {-5, 2}, 1.0},
        {"MOD", {5, -2}, -1.0},
        {"MOD", {-5, -2}, -1.0},
        {"MOD", {10.2, 10}, 0.1999999999999993},
        {"MOD", {7.4, 2.33}, 0.41000000000000014},
        {"MOD", {-7.8, 2.3}, 1.3999999999999995},
        {"MOD", {1e10, 3}, 1.0},
        {"MOD", {-1e10, 3}, 2.0},
        {"MOD", {3, 0}, kDiv0},
        {"MOD", {"eight", 2}, kValue},
        {"MOD", {"16", "7"}, 2.0},
        {"MOD", {true, true}, 0.0},
        {"MOD", {16.0 / 1.5, 12}, 10.0 + 2.0 / 3.0},
    });
}

TEST(MathFunctions, RoundingFamily)
{
    FakeWorkbook wb;
    runCases(wb, {
        {"ROUND", {1.745, 2}, 1.75},
        {"ROUNDUP", {1.745, 2}, 1.75},
        {"ROUNDDOWN", {1.745, 2}, 1.74},
        {"ROUND", {2.675, 2}, 2.68},          // the decimal the user sees, not the binary below it
        {"ROUND", {-2.5, 0}, -3.0},           // half away from zero
        {"ROUND", {0.5, 0}, 1.0},
        {"ROUND", {-2.345, 2}, -2.35},
        {"ROUNDUP", {-2.31, 1}, -2.4},
        {"ROUNDDOWN", {-2.39, 1}, -2.3},
        {"ROUND", {1234567.4, -3}, 1235000.0},
        {"ROUNDUP", {1234000.1, -3}, 1235000.0},
        {"ROUNDDOWN", {1234999, -3}, 1234000.0},
        {"ROUNDUP", {0.0001, 3}, 0.001},
        {"ROUND", {7.1, 1.9}, 7.1},           // digits are truncated
        {"ROUNDUP", {7.19, 1}, 7.2},
        {"ROUND", {5, -1}, 10.0},
        {"ROUNDDOWN", {5, -1}, 0.0},
        {"ROUND", {1e300, 2}, 1e300},
        {"ROUND", {0.3 * 3, 1}, 0.9},
        {"ROUNDDOWN", {0.3 * 3, 1}, 0.9},
        {"ROUND", {"1.25", 1}, 1.3},
        {"ROUND", {"a", 1}, kValue},
        {"ROUND", {CellError::Div0, 1}, kDiv0},
        {"ROUND", {1, CellError::Div0}, kDiv0},
        {"TRUNC", {8.9}, 8.0},
        {"TRUNC", {-8.9}, -8.0},
        {"TRUNC", {3.14159, 3}, 3.141},
        {"TRUNC", {1234.5, -2}, 1200.0},
    });
}

TEST(MathFunctions, RoundOfAnAreaIntersectsTheFormulasRow)
{
    FakeWorkbook wb;
    wb.set("J4", 1.745);
    wb.at("L4");
    EXPECT_TRUE(sameValue(wb.value("ROUND", {ref("J2:J7"), 2}), 1.75));
    wb.at("L9");
    EXPECT_TRUE(sameValue(wb.value("ROUND", {ref("J2:J7"), 2}), kValue));
}

} // namespace
} // namespace office::formula::testing
