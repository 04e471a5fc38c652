// Results where a plain implementation differs from the spreadsheet's: number-to-text notation,
// MOD, INT against TRUNC, TEXT codes without integer placeholders and with fractions, and the order
// of Chinese text. Each table's cases come from the spreadsheet's own results.
#include "evaluator_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace office;
using namespace office::formula;
using office::formula::testing::TestCells;

namespace {

struct Case
{
    const char* formula;
    Variant expected;
};

void expectAll(TestCells& cells, std::initializer_list<Case> cases)
{
    for (const auto& c : cases) {
        const Variant got = cells.eval(c.formula);
        if (c.expected.isNumber() && got.isNumber())
            EXPECT_NEAR(got.number(), c.expected.number(),
                        1e-12 * std::max(1.0, std::fabs(c.expected.number())))
                << c.formula;
        else
            EXPECT_EQ(got, c.expected) << c.formula;
    }
}

void expectAll(std::initializer_list<Case> cases)
{
    TestCells cells;
    expectAll(cells, cases);
}

TEST(ExcelResults, NumberToTextUsesFixedNotationDownTo1E09)
{
    expectAll({
        {"=1/12&\"\"", "0.0833333333333333"},
        {"=LEN(1/12)", 18.0},
        {"=CONCATENATE(1/12)", "0.0833333333333333"},
        {"=LEFT(1/12,4)", "0.08"},
        {"=MID(2/3,3,3)", "666"},
        {"=1/3000&\"\"", "0.000333333333333333"},
        {"=0.0001&\"\"", "0.0001"},
        {"=0.00001&\"\"", "0.00001"},
        {"=-1/30000&\"\"", "-0.0000333333333333333"},
        {"=VALUETOTEXT(7.123456E-09)", "0.000000007123456"},
        {"=1/3*1E-9&\"\"", "3.33333333333333E-10"},
        {"=123456789012345&\"\"", "123456789012345"},
        {"=1E+15&\"\"", "1E+15"},
        {"=2^60&\"\"", "1.15292150460685E+18"},
    });
}

TEST(ExcelResults, ModKeepsTheDivisorsSignAndDropsBinaryResidue)
{
    // Oracle rows (MOD_QUOTIENT) and the cases that come out even in decimals.
    expectAll({
        {"=MOD(2,0.1)", 0.0},
        {"=MOD(5.5,1.1)", 0.0},
        {"=MOD(0.3,0.1)", 0.0},
        {"=MOD(10.2,10)", 0.19999999999999929},
        {"=MOD(7.4,2.33)", 0.41000000000000014},
        {"=MOD(-34.1234,12)", 1.8766000000000034},
        {"=MOD(-5.3,2)", 0.70000000000000018},
        {"=MOD(-7.8,2.3)", 1.3999999999999995},
        {"=MOD(10.0000000001,0.1)", 9.9999453162524787E-11},
        {"=MOD(10.0000000001,-0.1)", -9.9999999900000552E-2},
        {"=MOD(5,1E-10)", 9.9999817839013426E-11},
        {"=MOD(5,-1E-10)", -1.8216098657748871E-16},
        {"=MOD(-10000000000,3)", 2.0},
        {"=MOD(3,0)", CellError::Div0},
    });
}

TEST(ExcelResults, IntAndTruncReadFifteenDigitsFirst)
{
    expectAll({
        {"=INT(0.29*100)", 29.0},
        {"=TRUNC(0.29*100)", 29.0},
        {"=INT(-0.29*100)", -29.0},
        {"=INT(-0.1)", -1.0},
        {"=INT(1.05*(0.0284+0.0046)-0.0284)", 0.0},
        {"=INT(0.999999999999)", 0.0},
        {"=INT(-2.5/24)", -1.0},
        {"=INT(9.99999E+307)", 9.99999E+307},
    });
}

TEST(ExcelResults, TextCodesWithoutIntegerPlaceholdersAndFractions)
{
    expectAll({
        {"=TEXT(12.3,\".00\")", "12.30"},
        {"=TEXT(0.5,\".00\")", ".50"},
        {"=TEXT(-1234.5,\".0\")", "-1234.5"},
        {"=TEXT(1.5,\"# ?/?\")", "1 1/2"},
        {"=TEXT(0.75,\"?/?\")", "3/4"},
        {"=TEXT(3.14159,\"# ?\?/?\?\?\")", "3 16/113"},
        {"=TEXT(1.25,\"# ?/8\")", "1 2/8"},
        {"=TEXT(0.333,\"?/4\")", "1/4"},
        {"=TEXT(2,\"# ?/?\")", "2    "},
        {"=TEXT(-2.5,\"# ?/?\")", "-2 1/2"},
        {"=TEXT(0.999,\"# ?/?\")", "1    "},
        {"=TEXT(0,\"# ?/?\")", "0    "},
        {"=TEXT(1.5,\"0 ?\?/?\?\")", "1  1/2 "},
    });
}

TEST(ExcelResults, TextOrderIsChineseCollationIgnoringCase)
{
    TestCells cells;
    cells.set("A1", "北京");
    cells.set("A2", "上海");
    cells.set("A3", "广州");
    cells.set("A4", "_x");
    cells.set("A5", "apple");
    cells.set("A6", "Banana");
    const std::vector<Case> cases = {
        {"=\"北京\"<\"上海\"", true}, // bei < shang
        {"=\"广州\"<\"北京\"", false},
        {"=\"_\"<\"a\"", true},
        {"=\"a\"<\"B\"", true},
        {"=\"ABC\"=\"abc\"", true},
        {"=\"Ａ\"=\"A\"", false},           // full width stays different text
        {"=\"Zebra\"<\"北京\"", true},      // Latin before Han
        {"=COUNTIF(A1:A6,\"<上海\")", 5.0}, // all but 上海
        {"=COUNTIF(A1:A6,\">=b\")", 4.0},   // Banana and the Chinese names
        {"=COUNTIF(A1:A6,\"<a\")", 1.0},    // _x
        {"=SUMIF(A1:A6,\"<上海\",A1:A6)", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cells.eval(c.formula), c.expected) << c.formula;
}

TEST(ExcelResults, ArraysWorkElementByElement)
{
    TestCells cells;
    for (int r = 1; r <= 3; ++r) {
        cells.set("A" + std::to_string(r), r == 2 ? Variant("#") : Variant(double(r)));
        cells.set("D" + std::to_string(r), double(r * 10));
    }
    cells.set("B1", "ab"), cells.set("C1", "AB");
    cells.set("B2", "x"), cells.set("C2", "x");
    cells.set("B3", "cd"), cells.set("C3", "ce");
    expectAll(cells, {
        {"=SUM({1,2,3}+{4,5,6})", 21.0},
        {"=SUM(3*{1,2,3})", 18.0},
        {"=SUM({1,2,3}*{4,5,6})", 32.0},
        {"=SUM(-{1,2,3})", -6.0},
        {"=SUM({1,2}+{10;20})", 66.0},          // a row and a column span a 2 x 2 array
        {"=SUM({1,2,3}+{1,2})", CellError::NA}, // past the shorter array's end
        {"=SUM(--({1,2,3}>1))", 2.0},
        {"=AND({1,2,3}>0)", true},
        {"={1,2,3}*2", 2.0},                    // a cell shows the first element
        {"=SUM(SQRT({1,4,9}))", 6.0},           // a function given an array where it wants one value
        {"=SUM(IF({TRUE,FALSE,TRUE},{1,2,3},{10,20,30}))", 24.0},
        {"=SUM(LEN({\"a\",\"bb\"}&\"x\"))", 5.0},
        {"=SUMPRODUCT((A1:A3<>\"#\")*(UPPER(B1:B3&\"\")=UPPER(C1:C3&\"\")))", 1.0},
        {"=SUMPRODUCT(LEN(B1:B3))", 5.0},
        {"=SUMPRODUCT(ABS(-D1:D3))", 60.0},
        {"=SUMPRODUCT(ISNUMBER(A1:A3)*D1:D3)", 40.0},
        {"=SUMPRODUCT(--(D1:D3>10),D1:D3)", 50.0},
    });
    // outside an array context a range meets an operator in the formula's row
    EXPECT_EQ(cells.eval("=D1:D3*2", "F2"), Variant(40.0));
    EXPECT_EQ(cells.eval("=UPPER(B1:B3)", "F3"), Variant("CD"));
}

TEST(ExcelResults, ErrorsAndEdgesAsTheSpreadsheetGivesThem)
{
    TestCells cells;
    expectAll(cells, {
        {"=PMT(-1,10,100)", CellError::Num},
        {"=PMT(-1.5,10,100)", CellError::Num},
        {"=FV(-1,10,100)", CellError::Div0},
        {"=PV(-1,10,100)", CellError::Div0},
        {"=RATE(48,-200,8000)", 0.0077014724882022},
        {"=RATE(10,-100,1)", CellError::Num}, // the iteration from 10 % does not reach the root
        {"=IRR({-100,110},-1)", CellError::Value},
        {"=IRR({-100,110},-2)", CellError::Value},
        {"=IRR({-100,110})", 0.1},
        {"=VLOOKUP(1,1,1)", CellError::NA},
        {"=HLOOKUP(\"a\",\"a\",1)", CellError::NA},
        {"=EXP(-745)", 0.0},
        {"=EXP(-700)", std::exp(-700.0)},
        {"=DEC2HEX(TRUE)", CellError::Value},
        {"=DEC2HEX(10,TRUE)", CellError::Value},
        {"=DEC2HEX(255)", "FF"},
        {"=HEX2DEC(TRUE)", CellError::Value},
        {"=EOMONTH(TRUE,1)", CellError::Value},
        {"=EOMONTH(45000,TRUE)", CellError::Value},
        {"=EOMONTH(45000,1)", 45046.0},
        {"=VALUE(\"¥1,000.50\")", 1000.5},
        {"=VALUE(\"￥20\")", 20.0},
        {"=VALUE(\"-¥5\")", -5.0},
        {"=\"¥3\"*2", 6.0},
        {"=VALUE(\"¥\")", CellError::Value},
        {"=VALUE(\"1¥\")", CellError::Value},
        {"=TEXT(\"\",\"\")", ""},
        {"=TEXT(Z1,\"\")", ""},
        {"=TEXT(10,\"[< 10]#\"\" Wow\"\"\")", "10"},
        {"=TEXT(5,\"[< 10]#\"\" Wow\"\"\")", "5 Wow"},
        {"=TEXT(5,\"[<10]#\"\" Wow\"\"\")", "5 Wow"},
    });
}

} // namespace
