// The functions appraisers' own sheets use, each against the examples of the spreadsheet's
// function reference (the values given there, to the digits shown).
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
    double tolerance = 0; // for numbers: the documented rounding
};

void expectAll(TestCells& cells, std::initializer_list<Case> cases)
{
    for (const auto& c : cases) {
        const Variant got = cells.eval(c.formula);
        if (c.expected.isNumber() && got.isNumber())
            EXPECT_NEAR(got.number(), c.expected.number(), std::max(c.tolerance, 1e-9)) << c.formula;
        else
            EXPECT_EQ(got, c.expected) << c.formula;
    }
}

TEST(AppraisalFunctions, IncomeApproach)
{
    TestCells cells;
    for (auto [ref, v] : std::initializer_list<std::pair<const char*, double>>{
             {"A2", -70000}, {"A3", 12000}, {"A4", 15000}, {"A5", 18000}, {"A6", 21000}, {"A7", 26000}})
        cells.set(ref, v);
    expectAll(cells, {
                         {"=PMT(8%/12,10,10000)", -1037.03, 0.005},
                         {"=PMT(8%/12,10,10000,0,1)", -1030.16, 0.005},
                         {"=PMT(6%/12,18*12,0,50000)", -129.08, 0.005},
                         {"=PMT(0,10,1000)", -100.0},
                         {"=PV(0.08/12,12*20,500,,0)", -59777.15, 0.005},
                         {"=FV(0.06/12,10,-200,-500,1)", 2581.40, 0.005},
                         {"=FV(0.12/12,12,-1000)", 12682.50, 0.005},
                         {"=FV(0.11/12,35,-2000,,1)", 82846.25, 0.005},
                         {"=NPER(0.12/12,-100,-1000,10000,1)", 59.6738657, 5e-8},
                         {"=NPER(0.12/12,-100,-1000,10000)", 60.0821229, 5e-8},
                         {"=NPER(0.12/12,-100,-1000)", -9.57859404, 5e-8},
                         {"=RATE(4*12,-200,8000)", 0.00770147, 5e-9},
                         {"=RATE(4*12,-200,8000)*12", 0.09241767, 5e-8},
                         {"=NPV(10%,-10000,3000,4200,6800)", 1188.44, 0.005},
                         {"=NPV(8%,8000,9200,10000,12000,14500)+-40000", 1922.06, 0.005},
                         {"=IRR(A2:A6)", -0.021244848, 5e-9},
                         {"=IRR(A2:A7)", 0.086630948, 5e-9},
                         {"=IRR(A2:A4,-10%)", -0.443506941, 5e-9},
                         {"=IRR(A3:A7)", CellError::Num}, // no outflow
                         {"=PMT(8%/12,0,10000)", CellError::Num},
                     });
}

TEST(AppraisalFunctions, Dates)
{
    TestCells cells;
    cells.set("B1", 41235.0); // 2012-11-22
    cells.set("B2", 41247.0); // 2012-12-04
    cells.set("B3", 41295.0); // 2013-01-21
    expectAll(cells, {
                         {"=EOMONTH(DATE(2011,1,1),1)", 40602.0},  // 2011-02-28
                         {"=EOMONTH(DATE(2011,1,1),-3)", 40482.0}, // 2010-10-31
                         {"=EOMONTH(DATE(2024,1,31),1)", 45351.0}, // 2024-02-29
                         {"=EDATE(DATE(2011,1,31),1)", 40602.0},   // clamped to 2011-02-28
                         {"=NETWORKDAYS(DATE(2012,10,1),DATE(2013,3,1))", 110.0},
                         {"=NETWORKDAYS(DATE(2012,10,1),DATE(2013,3,1),B1)", 109.0},
                         {"=NETWORKDAYS(DATE(2012,10,1),DATE(2013,3,1),B1:B3)", 107.0},
                         {"=NETWORKDAYS(DATE(2013,3,1),DATE(2012,10,1))", -110.0},
                         {"=YEARFRAC(DATE(2012,1,1),DATE(2012,7,30))", 0.58055556, 5e-9},
                         {"=YEARFRAC(DATE(2012,1,1),DATE(2012,7,30),1)", 0.57650273, 5e-9},
                         {"=YEARFRAC(DATE(2012,1,1),DATE(2012,7,30),3)", 0.57808219, 5e-9},
                         {"=YEARFRAC(DATE(2012,7,30),DATE(2012,1,1),2)", 211.0 / 360},
                         {"=YEARFRAC(DATE(2012,1,1),DATE(2012,7,30),5)", CellError::Num},
                         {"=DATEDIF(DATE(2001,1,1),DATE(2003,1,1),\"Y\")", 2.0},
                         {"=DATEDIF(DATE(2001,6,1),DATE(2002,8,15),\"D\")", 440.0},
                         {"=DATEDIF(DATE(2001,6,1),DATE(2002,8,15),\"YD\")", 75.0},
                         {"=DATEDIF(DATE(2001,6,1),DATE(2002,8,15),\"MD\")", 14.0},
                         {"=DATEDIF(DATE(2001,6,1),DATE(2002,8,15),\"m\")", 14.0},
                         {"=DATEDIF(DATE(2001,6,1),DATE(2002,8,15),\"YM\")", 2.0},
                         {"=DATEDIF(DATE(2003,1,1),DATE(2001,1,1),\"Y\")", CellError::Num},
                     });
}

TEST(AppraisalFunctions, ConditionalAggregates)
{
    TestCells cells;
    const double quantity[] = {5, 4, 15, 3, 22, 12, 10, 33};
    const char* product[] = {"Apples",  "Apples",  "Artichokes", "Artichokes",
                             "Bananas", "Bananas", "Carrots",    "Carrots"};
    for (int i = 0; i < 8; ++i) {
        const std::string row = std::to_string(i + 2);
        cells.set("A" + row, quantity[i]);
        cells.set("B" + row, product[i]);
        cells.set("C" + row, i % 2 == 0 ? "Tom" : "Sarah");
    }
    const double grade[] = {89, 93, 96, 85, 91, 88}, weight[] = {1, 2, 2, 3, 1, 1};
    for (int i = 0; i < 6; ++i) {
        cells.set("E" + std::to_string(i + 2), grade[i]);
        cells.set("F" + std::to_string(i + 2), weight[i]);
    }
    expectAll(cells, {
                         {"=SUMIFS(A2:A9,B2:B9,\"=A*\",C2:C9,\"Tom\")", 20.0},
                         {"=SUMIFS(A2:A9,B2:B9,\"<>Bananas\",C2:C9,\"Tom\")", 30.0},
                         {"=SUMIFS(A:A,B:B,\"Carrots\")", 43.0},
                         {"=COUNTIFS(B2:B9,\"A*\",C2:C9,\"Sarah\")", 2.0},
                         {"=COUNTIFS(A2:A9,\">=10\",A2:A9,\"<20\")", 3.0},
                         {"=AVERAGEIFS(A2:A9,C2:C9,\"Tom\",A2:A9,\">5\")", 47.0 / 3},
                         {"=AVERAGEIFS(A2:A9,C2:C9,\"nobody\")", CellError::Div0},
                         {"=AVERAGEIF(B2:B9,\"Apples\",A2:A9)", 4.5},
                         {"=MAXIFS(E2:E7,F2:F7,1)", 91.0},
                         {"=MINIFS(E2:E7,F2:F7,1)", 88.0},
                         {"=MAXIFS(E2:E7,F2:F7,9)", 0.0},
                         {"=SUMIFS(A2:A9,B2:B8,\"Apples\")", CellError::Value}, // ranges of different shapes
                     });
}

TEST(AppraisalFunctions, SumProductReadsArraysElementByElement)
{
    TestCells cells;
    const double left[3][2] = {{3, 4}, {8, 6}, {1, 9}}, right[3][2] = {{2, 7}, {6, 7}, {5, 3}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) {
            cells.set(std::string(1, static_cast<char>('A' + c)) + std::to_string(r + 2), left[r][c]);
            cells.set(std::string(1, static_cast<char>('C' + c)) + std::to_string(r + 2), right[r][c]);
        }
    cells.set("E2", "x");
    expectAll(cells, {
                         {"=SUMPRODUCT(A2:B4,C2:D4)", 156.0},
                         {"=SUMPRODUCT(A2:A4*C2:C4)", 59.0},
                         {"=SUMPRODUCT((A2:A4>2)*C2:C4)", 8.0},
                         {"=SUMPRODUCT(--(A2:A4>2))", 2.0},
                         {"=SUMPRODUCT((A2:A4>2),C2:C4)", 0.0}, // logicals not turned into numbers count as 0
                         {"=SUMPRODUCT(A2:A4,E2:E4)", 0.0},
                         {"=SUMPRODUCT(A2:A4,C2:D4)", CellError::Value},
                         {"=SUMPRODUCT(A2:A4/0)", CellError::Div0},
                     });
}

TEST(AppraisalFunctions, LookupsRanksAndPowers)
{
    TestCells cells;
    cells.set("A1", "Axles"), cells.set("B1", "Bearings"), cells.set("C1", "Bolts");
    const double rows[3][3] = {{4, 4, 9}, {5, 7, 10}, {6, 8, 11}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            cells.set(std::string(1, static_cast<char>('A' + c)) + std::to_string(r + 2), rows[r][c]);
    const double ranks[] = {7, 3.5, 3.5, 1, 2};
    for (int i = 0; i < 5; ++i)
        cells.set("E" + std::to_string(i + 2), ranks[i]);
    const double large[5][2] = {{3, 4}, {5, 2}, {3, 4}, {5, 6}, {4, 7}};
    for (int r = 0; r < 5; ++r) {
        cells.set("G" + std::to_string(r + 2), large[r][0]);
        cells.set("H" + std::to_string(r + 2), large[r][1]);
    }
    cells.set("J2", "甲"), cells.set("K2", 100.0);
    cells.set("J3", "乙"), cells.set("K3", 200.0);
    expectAll(cells, {
                         {"=LOOKUP(75,{0,60,80},{\"差\",\"中\",\"优\"})", "中"},
        {"=LOOKUP(-1,{0,60,80},{\"差\",\"中\",\"优\"})", CellError::NA},
        {"=INDEX({1,2;3,4},2,1)", 3.0},
        {"=SUMPRODUCT({1,2,3},{4,5,6})", 32.0},
        {"=SUM({1,2,3})", 6.0},
        {"=VLOOKUP(2,{1,\"a\";2,\"b\"},2,FALSE)", "b"},
        {"=HLOOKUP(\"Axles\",A1:C4,2,TRUE)", 4.0},
                         {"=HLOOKUP(\"Bearings\",A1:C4,3,FALSE)", 7.0},
                         {"=HLOOKUP(\"B\",A1:C4,3,TRUE)", 5.0},
                         {"=HLOOKUP(\"Bolts\",A1:C4,4)", 11.0},
                         {"=HLOOKUP(\"Nuts\",A1:C4,2,FALSE)", CellError::NA},
                         {"=HLOOKUP(\"Axles\",A1:C4,5,FALSE)", CellError::Ref},
                         {"=VLOOKUP(\"乙\",J2:K3,2,FALSE)", 200.0},
                         {"=VLOOKUP(\"丙\",J2:K3,2,FALSE)", CellError::NA},
                         {"=VLOOKUP(\"乙\",J2:K3,0,FALSE)", CellError::Value},
                         {"=INDEX(A1:C4,3,2)", 7.0},
                         {"=RANK(E3,E2:E6,1)", 3.0},
                         {"=RANK(E2,E2:E6,1)", 5.0},
                         {"=RANK(E2,E2:E6)", 1.0},
                         {"=RANK(99,E2:E6)", CellError::NA},
                         {"=LARGE(G2:H6,3)", 5.0},
                         {"=LARGE(G2:H6,7)", 4.0},
                         {"=SMALL(G2:H6,1)", 2.0},
                         {"=SMALL(G2:H6,11)", CellError::Num},
                         {"=POWER(5,2)", 25.0},
                         {"=POWER(98.6,3.2)", 2401077.222, 0.0005},
                         {"=POWER(4,5/4)", 5.656854249, 5e-10},
                         {"=POWER(0,-1)", CellError::Div0},
                         {"=LN(86)", 4.454347296, 5e-10},
                         {"=LN(0)", CellError::Num},
                         {"=EXP(1)", 2.718281828, 5e-10},
                         {"=LOG(10)", 1.0},
                         {"=LOG(8,2)", 3.0},
                         {"=LOG(86,2.7182818)", 4.454347343, 5e-10},
                         {"=LOG(10,1)", CellError::Div0},
                         {"=LOG10(86)", 1.934498451, 5e-10},
                         {"=LOG10(1E5)", 5.0},
                         {"=LOG10(-1)", CellError::Num},
                     });
}

} // namespace
