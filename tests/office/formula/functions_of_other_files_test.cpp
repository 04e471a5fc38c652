// Functions that workbooks from other programs use: the examples of the spreadsheet's own
// documentation, with its results (numbers as it shows them, to 7 or more digits).
#include "evaluator_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace office::formula::testing {
namespace {

struct Case
{
    const char* formula;
    Variant expected;
};

const Variant kNum = CellError::Num, kValue = CellError::Value, kDiv0 = CellError::Div0;

void expectAll(TestCells& cells, const std::vector<Case>& cases)
{
    for (const auto& c : cases) {
        const Variant got = cells.eval(c.formula);
        if (c.expected.isNumber() && got.isNumber())
            EXPECT_NEAR(got.number(), c.expected.number(), 5e-8 * std::max(1.0, std::fabs(c.expected.number())))
                << c.formula;
        else
            EXPECT_EQ(got, c.expected) << c.formula;
    }
}

TEST(FunctionsOfOtherFiles, AnglesAndTheirRatios)
{
    TestCells cells;
    expectAll(cells, {
                         {"=SIN(PI())", 0.0},
                         {"=SIN(PI()/2)", 1.0},
                         {"=SIN(30*PI()/180)", 0.5},
                         {"=SIN(RADIANS(30))", 0.5},
                         {"=COS(1.047)", 0.5001711},
                         {"=COS(60*PI()/180)", 0.5},
                         {"=COS(RADIANS(60))", 0.5},
                         {"=TAN(0.785)", 0.99920399},
                         {"=TAN(45*PI()/180)", 1.0},
                         {"=TAN(RADIANS(45))", 1.0},
                         {"=DEGREES(PI())", 180.0},
                         {"=RADIANS(270)", 4.712389},
                         {"=SIN(\"x\")", kValue},
                         // past 2^27 the spreadsheet gives no angle's value
                         {"=COS(2^27-1)", std::cos(134217727.0)},
                         {"=COS(2^27)", kNum},
                         {"=SIN(-2^27)", kNum},
                         {"=TAN(2^28)", kNum},
                     });
}

TEST(FunctionsOfOtherFiles, HexadecimalInTenDigitsTwosComplement)
{
    TestCells cells;
    expectAll(cells, {
                         {"=HEX2DEC(\"A5\")", 165.0},
                         {"=HEX2DEC(\"FFFFFFFF5B\")", -165.0},
                         {"=HEX2DEC(\"3DA408B9\")", 1034160313.0},
                         {"=HEX2DEC(\"7FFFFFFFFF\")", 549755813887.0},
                         {"=HEX2DEC(\"8000000000\")", -549755813888.0},
                         {"=HEX2DEC(100)", 256.0},
                         {"=HEX2DEC(\"\")", 0.0},
                         {"=HEX2DEC(\"G1\")", kNum},
                         {"=HEX2DEC(\"10000000000\")", kNum},
                         {"=DEC2HEX(100,4)", "0064"},
                         {"=DEC2HEX(-54)", "FFFFFFFFCA"},
                         {"=DEC2HEX(28)", "1C"},
                         {"=DEC2HEX(28.9)", "1C"},
                         {"=DEC2HEX(64,1)", kNum},
                         {"=DEC2HEX(-54,2)", "FFFFFFFFCA"},
                         {"=DEC2HEX(549755813887)", "7FFFFFFFFF"},
                         {"=DEC2HEX(549755813888)", kNum},
                         {"=DEC2HEX(-549755813889)", kNum},
                         {"=DEC2HEX(1,11)", kNum},
                         {"=DEC2HEX(\"a\")", kValue},
                     });
}

TEST(FunctionsOfOtherFiles, MedianOfTheNumbers)
{
    TestCells cells;
    for (int r = 1; r <= 6; ++r)
        cells.set("A" + std::to_string(r), Variant(double(r)));
    cells.set("B1", Variant("text is left out"));
    cells.set("B2", Variant(true));
    cells.set("B3", Variant(7.0));
    cells.set("C1", Variant(CellError::NA));
    expectAll(cells, {
                         {"=MEDIAN(A1:A5)", 3.0},
                         {"=MEDIAN(A1:A6)", 3.5},
                         {"=MEDIAN(A1:A6,B1:B3)", 4.0},
                         {"=MEDIAN(5,1,TRUE)", 1.0},
                         {"=MEDIAN(D1:D5)", kNum},
                         {"=MEDIAN(A1:A6,C1)", Variant(CellError::NA)},
                     });
}

TEST(FunctionsOfOtherFiles, TimeValueIsTheFractionOfTheDay)
{
    TestCells cells;
    expectAll(cells, {
                         {"=TIMEVALUE(\"2:24 AM\")", 0.1},
                         {"=TIMEVALUE(\"2011-8-22 6:35 AM\")", 0.2743056},
                         {"=TIMEVALUE(\"12:00 PM\")", 0.5},
                         {"=TIMEVALUE(\"12:00 am\")", 0.0},
                         {"=TIMEVALUE(\"18:30:15\")", 0.7710069444},
                         {"=TIMEVALUE(\"25:00\")", 1.0 / 24},
                         {"=TIMEVALUE(\"2011-8-22\")", 0.0},
                         {"=TIMEVALUE(\"13:00 PM\")", kValue},
                         {"=TIMEVALUE(\"6:61\")", kValue},
                         {"=TIMEVALUE(\"noon\")", kValue},
                         {"=TIMEVALUE(0.5)", kValue},
                     });
}

TEST(FunctionsOfOtherFiles, NowAndRandomNumbersComeFromTheContext)
{
    TestCells cells;
    cells.clock = 45000.75;
    cells.nextRandom = 0.999999;
    expectAll(cells, {
                         {"=NOW()", 45000.75},
                         {"=RAND()", 0.999999},
                         {"=RANDBETWEEN(1,100)", 100.0},
                         {"=RANDBETWEEN(-1.5,1.5)", 1.0},
                         {"=RANDBETWEEN(3,2)", kNum},
                     });
    cells.nextRandom = 0;
    expectAll(cells, {{"=RANDBETWEEN(1,100)", 1.0}, {"=RANDBETWEEN(-1.5,1.5)", -1.0}});
    for (const char* volatileOne : {"=NOW()", "=RAND()", "=RANDBETWEEN(1,2)", "=INT(RAND()*10)"})
        EXPECT_TRUE(parseA1(volatileOne, {1, 1}).formula().isVolatile()) << volatileOne;
}

TEST(FunctionsOfOtherFiles, SubtotalLeavesOutNestedSubtotalsAndForItsHundredsHiddenRows)
{
    TestCells cells;
    // two groups with their subtotals, and the documentation's four numbers in A2:A5
    cells.set("A2", Variant(120.0));
    cells.set("A3", Variant(10.0));
    cells.set("A4", Variant(150.0));
    cells.set("A5", Variant(23.0));
    cells.formula("A6", "=SUBTOTAL(9,A2:A5)");
    cells.set("A7", Variant(5.0));
    cells.set("A8", Variant("text"));
    cells.set("A9", Variant(true));
    cells.formula("A10", "=SUBTOTAL(9,A7:A9)");
    cells.hideRow(3);
    expectAll(cells, {
                         {"=SUBTOTAL(9,A2:A5)", 303.0},
                         {"=SUBTOTAL(1,A2:A5)", 75.75},
                         {"=SUBTOTAL(9,A2:A10)", 308.0},
                         {"=SUBTOTAL(109,A2:A10)", 298.0},
                         {"=SUBTOTAL(2,A2:A10)", 5.0},
                         {"=SUBTOTAL(3,A2:A10)", 7.0},
                         {"=SUBTOTAL(103,A2:A10)", 6.0},
                         {"=SUBTOTAL(4,A2:A10)", 150.0},
                         {"=SUBTOTAL(5,A2:A10)", 5.0},
                         {"=SUBTOTAL(6,A2:A3)", 1200.0},
                         {"=SUBTOTAL(7,A2:A5)", 69.70592992},
                         {"=SUBTOTAL(8,A2:A5)", 60.36710611},
                         {"=SUBTOTAL(10,A2:A5)", 4858.916667},
                         {"=SUBTOTAL(11,A2:A5)", 3644.1875},
                         {"=SUBTOTAL(9.9,A2:A3)", 130.0},
                         {"=SUBTOTAL(9,A2:A3,A7)", 135.0},
                         {"=SUBTOTAL(1,B1:B5)", kDiv0},
                         {"=SUBTOTAL(4,B1:B5)", 0.0},
                         {"=SUBTOTAL(12,A2:A5)", kValue},
                         {"=SUBTOTAL(100,A2:A5)", kValue},
                         {"=SUBTOTAL(9,5)", kValue},
                     });
    cells.set("A4", Variant(CellError::Div0));
    expectAll(cells, {{"=SUBTOTAL(9,A2:A5)", kDiv0}, {"=SUBTOTAL(2,A2:A5)", 3.0}, {"=SUBTOTAL(3,A2:A5)", 4.0}});
}

} // namespace
} // namespace office::formula::testing
