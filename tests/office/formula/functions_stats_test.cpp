#include "function_fixture.h"

namespace office::formula::testing {
namespace {

const Variant kDiv0 = CellError::Div0, kValue = CellError::Value, kNA = CellError::NA;

struct Cell {
    const char* a1;
    Variant value;
};

struct CountIfCase {
    const char* range;
    Variant criterion;
    double expected;
};

void checkCountIf(const std::vector<Cell>& sheet, const std::vector<CountIfCase>& cases)
{
    FakeWorkbook wb;
    for (const auto& c : sheet)
        wb.set(c.a1, c.value);
    for (const auto& c : cases)
        EXPECT_TRUE(sameValue(wb.value("COUNTIF", {ref(c.range), c.criterion}), c.expected))
            << "COUNTIF(" << c.range << ", " << c.criterion.debugString() << ")";
}

// Two sheets of Excel's own COUNTIF results: numbers against numeric text and logicals, the
// comparison operators, wildcards, error criteria, blank and empty-text criteria, open ranges
// (counts scaled to a 65,536-row, 256-column grid).
TEST(CountIf, AgreesWithExcelDownAColumn)
{
    checkCountIf({
    {"A1", Variant("Range")},
    {"B1", Variant("Number")},
    {"C1", Variant("Result is Equal To Number")},
    {"D1", Variant("Result is Equal To Number(=)")},
    {"E1", Variant("Result is Not Equal To Number")},
    {"G1", Variant("Range")},
    {"H1", Variant("Number")},
    {"I1", Variant("<")},
    {"J1", Variant("<=")},
    {"K1", Variant(">")},
    {"L1", Variant(">=")},
    {"M1", Variant("<>")},
    {"N1", Variant("Open <")},
    {"O1", Variant("Open <=")},
    {"P1", Variant("Open >")},
    {"Q1", Variant("Open >=")},
    {"R1", Variant("Open <>")},
    {"T1", Variant("Name")},
    {"U1", Variant("regex")},
    {"V1", Variant("Result matches string")},
    {"W1", Variant("Result matches strin (Open Ranges)")},
    {"Y1", Variant("Name")},
    {"Z1", Variant("Result")},
    {"AA1", Variant("Result is Equal To Error")},
    {"AB1", Variant("Result Is Not Equal To Error")},
    {"AC1", Variant("Open range")},
    {"AD1", Variant("Open Range")},
    {"AG1", Variant("Result")},
    {"AH1", Variant("Value")},
    {"AI1", Variant("IS Equal To bool")},
    {"AJ1", Variant("is not equal to bool")},
    {"AK1", Variant("Open range")},
    {"AL1", Variant("Open Range")},
    {"A2", Variant(23.0)},
    {"B2", Variant(23.0)},
    {"G2", Variant(23.0)},
    {"H2", Variant(23.0)},
    {"T2", Variant("Steven")},
    {"U2", Variant("<>*brown")},
    {"Y2", Variant(*parseErrorText("#N/A"))},
    {"Z2", Variant(*parseErrorText("#N/A"))},
    {"AG2", Variant(true)},
    {"A3", Variant("23")},
    {"B3", Variant(1.0)},
    {"G3", Variant("23")},
    {"H3", Variant(1.0)},
    {"T3", Variant("Albert")},
    {"U3", Variant("=*brown")},
    {"Y3", Variant(12.0)},
    {"Z3", Variant(*parseErrorText("#DIV/0!"))},
    {"AG3", Variant(1.0)},
    {"AH3", Variant(true)},
    {"A4", Variant(true)},
    {"B4", Variant(-23.0)},
    {"G4", Variant(true)},
    {"H4", Variant(-23.0)},
    {"T4", Variant("Bernanrd")},
    {"U4", Variant("<brown")},
    {"Y4", Variant(*parseErrorText("#DIV/0!"))},
    {"Z4", Variant("#N/A")},
    {"AG4", Variant(0.0)},
    {"AH4", Variant(0.0)},
    {"A5", Variant(1.0)},
    {"B5", Variant(1.0)},
    {"G5", Variant(1.0)},
    {"H5", Variant(1.0)},
    {"T5", Variant("Steven")},
    {"U5", Variant(">brown")},
    {"Y5", Variant("#N/A")},
    {"Z5", Variant("")},
    {"AG5", Variant(false)},
    {"AH5", Variant(false)},
    {"A6", Variant(-23.0)},
    {"B6", Variant(0.0)},
    {"G6", Variant(-23.0)},
    {"H6", Variant(0.0)},
    {"T6", Variant("Mr. Brown")},
    {"Y6", Variant(0.0)},
    {"AH6", Variant("true")},
    {"A7", Variant("hey")},
    {"B7", Variant(100.0)},
    {"G7", Variant("hey")},
    {"H7", Variant(100.0)},
    {"T7", Variant("Mrs. Brown")},
    {"U7", Variant(*parseErrorText("#N/A"))},
    {"Y7", Variant("")},
    {"AG7", Variant("TRUE")},
    {"AH7", Variant("FaLSe")},
    {"A8", Variant(false)},
    {"B8", Variant(-2.0)},
    {"G8", Variant(false)},
    {"H8", Variant(-2.0)},
    {"T8", Variant("Albert")},
    {"U8", Variant(*parseErrorText("#DIV/0!"))},
    {"Y8", Variant("")},
    {"G9", Variant(123.0)},
    {"T9", Variant(*parseErrorText("#N/A"))},
    {"U9", Variant("#N/A")},
    {"AG9", Variant(true)},
    {"U10", Variant("#DIV/0!")},
    {"Y10", Variant(0.0)},
    {"AG10", Variant(true)},
    {"AH10", Variant("TRUE")},
    {"T11", Variant("#DIV/0!")},
    {"AG11", Variant(false)},
    {"G12", Variant("")},
    {"T12", Variant(*parseErrorText("#DIV/0!"))},
    {"T13", Variant(*parseErrorText("#DIV/0!"))}
    }, {
        {"A2:A8", Variant(23.0), 2.0}, // Rows!C2
        {"A2:A8", Variant("=23"), 2.0}, // Rows!D2
        {"A2:A8", Variant("<>23"), 6.0}, // Rows!E2
        {"G2:G15", Variant("<23"), 2.0}, // Rows!I2
        {"G2:G15", Variant("<=23"), 3.0}, // Rows!J2
        {"G2:G15", Variant(">23"), 1.0}, // Rows!K2
        {"G2:G15", Variant(">=23"), 2.0}, // Rows!L2
        {"G2:G15", Variant("<>23"), 13.0}, // Rows!M2
        {"G:G", Variant("<23"), 2.0}, // Rows!N2
        {"G:G", Variant("<=23"), 3.0}, // Rows!O2
        {"G:G", Variant(">23"), 1.0}, // Rows!P2
        {"G:G", Variant(">=23"), 2.0}, // Rows!Q2
        {"G:G", Variant("<>23"), 65535.0}, // Rows!R2
        {"T2:T15", Variant("<>*brown"), 12.0}, // Rows!V2
        {"T:T", Variant("<>*brown"), 65534.0}, // Rows!W2
        {"Y2:Y15", Variant(*parseErrorText("#N/A")), 1.0}, // Rows!AA2
        {"Y2:Y8", Variant(*parseErrorText("#N/A")), 1.0}, // Rows!AB2
        {"Y:Y", Variant(*parseErrorText("#N/A")), 1.0}, // Rows!AC2
        {"AG2:AG15", Variant(), 1.0}, // Rows!AI2
        {"AG2:AG15", Variant("<>"), 8.0}, // Rows!AJ2
        {"AG:AG", Variant(), 1.0}, // Rows!AK2
        {"AG:AG", Variant("<>"), 9.0}, // Rows!AL2
        {"A2:A8", Variant(1.0), 1.0}, // Rows!C3
        {"A2:A8", Variant("=1"), 1.0}, // Rows!D3
        {"A2:A8", Variant("<>1"), 6.0}, // Rows!E3
        {"G2:G15", Variant("<1"), 1.0}, // Rows!I3
        {"G2:G15", Variant("<=1"), 2.0}, // Rows!J3
        {"G2:G15", Variant(">1"), 2.0}, // Rows!K3
        {"G2:G15", Variant(">=1"), 3.0}, // Rows!L3
        {"G2:G15", Variant("<>1"), 13.0}, // Rows!M3
        {"G:G", Variant("<1"), 1.0}, // Rows!N3
        {"G:G", Variant("<=1"), 2.0}, // Rows!O3
        {"G:G", Variant(">1"), 2.0}, // Rows!P3
        {"G:G", Variant(">=1"), 3.0}, // Rows!Q3
        {"G:G", Variant("<>1"), 65535.0}, // Rows!R3
        {"T2:T15", Variant("=*brown"), 2.0}, // Rows!V3
        {"T:T", Variant("=*brown"), 2.0}, // Rows!W3
        {"Y2:Y15", Variant(*parseErrorText("#DIV/0!")), 1.0}, // Rows!AA3
        {"Y2:Y8", Variant(*parseErrorText("#DIV/0!")), 1.0}, // Rows!AB3
        {"Y:Y", Variant(*parseErrorText("#DIV/0!")), 1.0}, // Rows!AC3
        {"AG2:AG15", Variant(true), 3.0}, // Rows!AI3
        {"AG2:AG15", Variant("<>TRUE"), 11.0}, // Rows!AJ3
        {"AG:AG", Variant(true), 3.0}, // Rows!AK3
        {"AG:AG", Variant("<>TRUE"), 65533.0}, // Rows!AL3
        {"A2:A8", Variant(-23.0), 1.0}, // Rows!C4
        {"A2:A8", Variant("=-23"), 1.0}, // Rows!D4
        {"A2:A8", Variant("<>-23"), 6.0}, // Rows!E4
        {"G2:G15", Variant("<-23"), 0.0}, // Rows!I4
        {"G2:G15", Variant("<=-23"), 1.0}, // Rows!J4
        {"G2:G15", Variant(">-23"), 3.0}, // Rows!K4
        {"G2:G15", Variant(">=-23"), 4.0}, // Rows!L4
        {"G2:G15", Variant("<>-23"), 13.0}, // Rows!M4
        {"G:G", Variant("<-23"), 0.0}, // Rows!N4
        {"G:G", Variant("<=-23"), 1.0}, // Rows!O4
        {"G:G", Variant(">-23"), 3.0}, // Rows!P4
        {"G:G", Variant(">=-23"), 4.0}, // Rows!Q4
        {"G:G", Variant("<>-23"), 65535.0}, // Rows!R4
        {"T2:T15", Variant("<brown"), 4.0}, // Rows!V4
        {"T:T", Variant("<brown"), 4.0}, // Rows!W4
        {"Y2:Y15", Variant("#N/A"), 1.0}, // Rows!AA4
        {"Y2:Y8", Variant("<>#N/A"), 6.0}, // Rows!AB4
        {"Y:Y", Variant("#N/A"), 1.0}, // Rows!AC4
        {"Y:Y", Variant("<>#N/A"), 65535.0}, // Rows!AD4
        {"AG2:AG15", Variant(0.0), 1.0}, // Rows!AI4
        {"AG2:AG15", Variant("<>0"), 13.0}, // Rows!AJ4
        {"AG:AG", Variant(0.0), 1.0}, // Rows!AK4
        {"AG:AG", Variant("<>0"), 65535.0}, // Rows!AL4
        {"T2:T15", Variant(">brown"), 4.0}, // Rows!V5
        {"T:T", Variant(">brown"), 5.0}, // Rows!W5
        {"Y2:Y15", Variant(""), 8.0}, // Rows!AA5
        {"Y2:Y8", Variant("<>"), 7.0}, // Rows!AB5
        {"Y:Y", Variant(""), 65529.0}, // Rows!AC5
        {"Y:Y", Variant("<>"), 9.0}, // Rows!AD5
        {"AG2:AG15", Variant(false), 2.0}, // Rows!AI5
        {"AG2:AG15", Variant("<>FALSE"), 12.0}, // Rows!AJ5
        {"AG:AG", Variant(false), 2.0}, // Rows!AK5
        {"AG:AG", Variant("<>FALSE"), 65534.0}, // Rows!AL5
        {"A2:A8", Variant(0.0), 0.0}, // Rows!C6
        {"A2:A8", Variant("=0"), 0.0}, // Rows!D6
        {"A2:A8", Variant("<>0"), 7.0}, // Rows!E6
        {"G2:G15", Variant("<0"), 1.0}, // Rows!I6
        {"G2:G15", Variant("<=0"), 1.0}, // Rows!J6
        {"G2:G15", Variant(">0"), 3.0}, // Rows!K6
        {"G2:G15", Variant(">=0"), 3.0}, // Rows!L6
        {"G2:G15", Variant("<>0"), 14.0}, // Rows!M6
        {"G:G", Variant("<0"), 1.0}, // Rows!N6
        {"G:G", Variant("<=0"), 1.0}, // Rows!O6
        {"G:G", Variant(">0"), 3.0}, // Rows!P6
        {"G:G", Variant(">=0"), 3.0}, // Rows!Q6
        {"G:G", Variant("<>0"), 65536.0}, // Rows!R6
        {"T2:T15", Variant(), 0.0}, // Rows!V6
        {"T:T", Variant(), 0.0}, // Rows!W6
        {"Y2:Y15", Variant(), 2.0}, // Rows!AA6
        {"Y:Y", Variant(), 2.0}, // Rows!AC6
        {"AG2:AG15", Variant("true"), 3.0}, // Rows!AI6
        {"AG2:AG15", Variant("<>true"), 11.0}, // Rows!AJ6
        {"AG:AG", Variant("true"), 3.0}, // Rows!AK6
        {"AG:AG", Variant("<>true"), 65533.0}, // Rows!AL6
        {"A2:A8", Variant(100.0), 0.0}, // Rows!C7
        {"A2:A8", Variant("=100"), 0.0}, // Rows!D7
        {"A2:A8", Variant("<>100"), 7.0}, // Rows!E7
        {"G2:G15", Variant("<100"), 3.0}, // Rows!I7
        {"G2:G15", Variant("<=100"), 3.0}, // Rows!J7
        {"G2:G15", Variant(">100"), 1.0}, // Rows!K7
        {"G2:G15", Variant(">=100"), 1.0}, // Rows!L7
        {"G2:G15", Variant("<>100"), 14.0}, // Rows!M7
        {"G:G", Variant("<100"), 3.0}, // Rows!N7
        {"G:G", Variant("<=100"), 3.0}, // Rows!O7
        {"G:G", Variant(">100"), 1.0}, // Rows!P7
        {"G:G", Variant(">=100"), 1.0}, // Rows!Q7
        {"G:G", Variant("<>100"), 65536.0}, // Rows!R7
        {"T2:T15", Variant(*parseErrorText("#N/A")), 1.0}, // Rows!V7
        {"T:T", Variant(*parseErrorText("#N/A")), 1.0}, // Rows!W7
        {"AG2:AG15", Variant("FaLSe"), 2.0}, // Rows!AI7
        {"AG2:AG15", Variant("<>FaLSe"), 12.0}, // Rows!AJ7
        {"AG:AG", Variant("FaLSe"), 2.0}, // Rows!AK7
        {"AG:AG", Variant("<>FaLSe"), 65534.0}, // Rows!AL7
        {"A2:A8", Variant(-2.0), 0.0}, // Rows!C8
        {"A2:A8", Variant("=-2"), 0.0}, // Rows!D8
        {"A2:A8", Variant("<>-2"), 7.0}, // Rows!E8
        {"G2:G15", Variant("<-2"), 1.0}, // Rows!I8
        {"G2:G15", Variant("<=-2"), 1.0}, // Rows!J8
        {"G2:G15", Variant(">-2"), 3.0}, // Rows!K8
        {"G2:G15", Variant(">=-2"), 3.0}, // Rows!L8
        {"G2:G15", Variant("<>-2"), 14.0}, // Rows!M8
        {"G:G", Variant("<-2"), 1.0}, // Rows!N8
        {"G:G", Variant("<=-2"), 1.0}, // Rows!O8
        {"G:G", Variant(">-2"), 3.0}, // Rows!P8
        {"G:G", Variant(">=-2"), 3.0}, // Rows!Q8
        {"G:G", Variant("<>-2"), 65536.0}, // Rows!R8
        {"T2:T15", Variant(*parseErrorText("#DIV/0!")), 2.0}, // Rows!V8
        {"T:T", Variant(*parseErrorText("#DIV/0!")), 2.0}, // Rows!W8
        {"G2:G15", Variant("<"), 0.0}, // Rows!I9
        {"G2:G15", Variant("<="), 0.0}, // Rows!J9
        {"G2:G15", Variant(">"), 0.0}, // Rows!K9
        {"G2:G15", Variant(">="), 0.0}, // Rows!L9
        {"G2:G15", Variant("<>"), 9.0}, // Rows!M9
        {"G:G", Variant("<"), 0.0}, // Rows!N9
        {"G:G", Variant("<="), 0.0}, // Rows!O9
        {"G:G", Variant(">"), 0.0}, // Rows!P9
        {"G:G", Variant(">="), 0.0}, // Rows!Q9
        {"G:G", Variant("<>"), 10.0}, // Rows!R9
        {"T2:T15", Variant("#N/A"), 1.0}, // Rows!V9
        {"T:T", Variant("#N/A"), 1.0}, // Rows!W9
        {"T2:T15", Variant("#DIV/0!"), 2.0}, // Rows!V10
        {"T:T", Variant("#DIV/0!"), 2.0}, // Rows!W10
        {"AG2:AG15", Variant("TRUE"), 3.0}, // Rows!AI10
        {"AG:AG", Variant("TRUE"), 3.0}, // Rows!AK10
    });
}

TEST(CountIf, AgreesWithExcelAlongARow)
{
    checkCountIf({
    {"A1", Variant("Range")},
    {"B1", Variant(23.0)},
    {"C1", Variant("23")},
    {"D1", Variant(true)},
    {"E1", Variant(1.0)},
    {"F1", Variant(-23.0)},
    {"G1", Variant("hey")},
    {"H1", Variant(false)},
    {"I1", Variant(123.0)},
    {"L1", Variant("")},
    {"A2", Variant("Number")},
    {"B2", Variant(23.0)},
    {"C2", Variant(1.0)},
    {"D2", Variant(-23.0)},
    {"E2", Variant(1.0)},
    {"F2", Variant(0.0)},
    {"G2", Variant(100.0)},
    {"H2", Variant(-2.0)},
    {"A3", Variant("<")},
    {"A4", Variant("<=")},
    {"A5", Variant(">")},
    {"A6", Variant(">=")},
    {"A7", Variant("<>")},
    {"A8", Variant("Open <")},
    {"A9", Variant("Open <=")},
    {"A10", Variant("Open >")},
    {"A11", Variant("Open >=")},
    {"A12", Variant("Open <>")},
    {"A18", Variant("Name")},
    {"B18", Variant("Steven")},
    {"C18", Variant("Albert")},
    {"D18", Variant("Bernanrd")},
    {"E18", Variant("Steven")},
    {"F18", Variant("Mr. Brown")},
    {"G18", Variant("Mrs. Brown")},
    {"H18", Variant("Albert")},
    {"I18", Variant(*parseErrorText("#N/A"))},
    {"K18", Variant("#DIV/0!")},
    {"L18", Variant(*parseErrorText("#DIV/0!"))},
    {"M18", Variant(*parseErrorText("#DIV/0!"))},
    {"A19", Variant("regex")},
    {"B19", Variant("<>*brown")},
    {"C19", Variant("=*brown")},
    {"D19", Variant("<brown")},
    {"E19", Variant(">brown")},
    {"G19", Variant(*parseErrorText("#N/A"))},
    {"H19", Variant(*parseErrorText("#DIV/0!"))},
    {"I19", Variant("#N/A")},
    {"J19", Variant("#DIV/0!")},
    {"A20", Variant("Result matches string")},
    {"A21", Variant("Result matches strin (Open Ranges)")},
    {"A25", Variant("Name")},
    {"B25", Variant(*parseErrorText("#N/A"))},
    {"C25", Variant(12.0)},
    {"D25", Variant(*parseErrorText("#DIV/0!"))},
    {"E25", Variant("#N/A")},
    {"F25", Variant(0.0)},
    {"G25", Variant("")},
    {"H25", Variant("")},
    {"J25", Variant(0.0)},
    {"A26", Variant("Result")},
    {"B26", Variant(*parseErrorText("#N/A"))},
    {"C26", Variant(*parseErrorText("#DIV/0!"))},
    {"D26", Variant("#N/A")},
    {"E26", Variant("")},
    {"A27", Variant("Result is Equal To Error")},
    {"A28", Variant("Result Is Not Equal To Error")},
    {"A29", Variant("Open range")},
    {"A30", Variant("Open Range")},
    {"A33", Variant("Result")},
    {"B33", Variant(true)},
    {"C33", Variant(1.0)},
    {"D33", Variant(0.0)},
    {"E33", Variant(false)},
    {"G33", Variant("TRUE")},
    {"I33", Variant(true)},
    {"J33", Variant(true)},
    {"K33", Variant(false)},
    {"A34", Variant("Value")},
    {"C34", Variant(true)},
    {"D34", Variant(0.0)},
    {"E34", Variant(false)},
    {"F34", Variant("true")},
    {"G34", Variant("FaLSe")},
    {"J34", Variant("TRUE")},
    {"A35", Variant("IS Equal To bool")},
    {"A36", Variant("is not equal to bool")},
    {"A37", Variant("Open range")},
    {"A38", Variant("Open Range")}
    }, {
        {"B1:O1", Variant("<23"), 2.0}, // Columns!B3
        {"B1:O1", Variant("<1"), 1.0}, // Columns!C3
        {"B1:O1", Variant("<-23"), 0.0}, // Columns!D3
        {"B1:O1", Variant("<0"), 1.0}, // Columns!F3
        {"B1:O1", Variant("<100"), 3.0}, // Columns!G3
        {"B1:O1", Variant("<-2"), 1.0}, // Columns!H3
        {"B1:O1", Variant("<"), 0.0}, // Columns!I3
        {"B1:O1", Variant("<=23"), 3.0}, // Columns!B4
        {"B1:O1", Variant("<=1"), 2.0}, // Columns!C4
        {"B1:O1", Variant("<=-23"), 1.0}, // Columns!D4
        {"B1:O1", Variant("<=0"), 1.0}, // Columns!F4
        {"B1:O1", Variant("<=100"), 3.0}, // Columns!G4
        {"B1:O1", Variant("<=-2"), 1.0}, // Columns!H4
        {"B1:O1", Variant("<="), 0.0}, // Columns!I4
        {"B1:O1", Variant(">23"), 1.0}, // Columns!B5
        {"B1:O1", Variant(">1"), 2.0}, // Columns!C5
        {"B1:O1", Variant(">-23"), 3.0}, // Columns!D5
        {"B1:O1", Variant(">0"), 3.0}, // Columns!F5
        {"B1:O1", Variant(">100"), 1.0}, // Columns!G5
        {"B1:O1", Variant(">-2"), 3.0}, // Columns!H5
        {"B1:O1", Variant(">"), 0.0}, // Columns!I5
        {"B1:O1", Variant(">=23"), 2.0}, // Columns!B6
        {"B1:O1", Variant(">=1"), 3.0}, // Columns!C6
        {"B1:O1", Variant(">=-23"), 4.0}, // Columns!D6
        {"B1:O1", Variant(">=0"), 3.0}, // Columns!F6
        {"B1:O1", Variant(">=100"), 1.0}, // Columns!G6
        {"B1:O1", Variant(">=-2"), 3.0}, // Columns!H6
        {"B1:O1", Variant(">="), 0.0}, // Columns!I6
        {"B1:O1", Variant("<>23"), 13.0}, // Columns!B7
        {"B1:O1", Variant("<>1"), 13.0}, // Columns!C7
        {"B1:O1", Variant("<>-23"), 13.0}, // Columns!D7
        {"B1:O1", Variant("<>0"), 14.0}, // Columns!F7
        {"B1:O1", Variant("<>100"), 14.0}, // Columns!G7
        {"B1:O1", Variant("<>-2"), 14.0}, // Columns!H7
        {"B1:O1", Variant("<>"), 9.0}, // Columns!I7
        {"1:1", Variant("<23"), 2.0}, // Columns!B8
        {"1:1", Variant("<1"), 1.0}, // Columns!C8
        {"1:1", Variant("<-23"), 0.0}, // Columns!D8
        {"1:1", Variant("<0"), 1.0}, // Columns!F8
        {"1:1", Variant("<100"), 3.0}, // Columns!G8
        {"1:1", Variant("<-2"), 1.0}, // Columns!H8
        {"1:1", Variant("<"), 0.0}, // Columns!I8
        {"1:1", Variant("<=23"), 3.0}, // Columns!B9
        {"1:1", Variant("<=1"), 2.0}, // Columns!C9
        {"1:1", Variant("<=-23"), 1.0}, // Columns!D9
        {"1:1", Variant("<=0"), 1.0}, // Columns!F9
        {"1:1", Variant("<=100"), 3.0}, // Columns!G9
        {"1:1", Variant("<=-2"), 1.0}, // Columns!H9
        {"1:1", Variant("<="), 0.0}, // Columns!I9
        {"1:1", Variant(">23"), 1.0}, // Columns!B10
        {"1:1", Variant(">1"), 2.0}, // Columns!C10
        {"1:1", Variant(">-23"), 3.0}, // Columns!D10
        {"1:1", Variant(">0"), 3.0}, // Columns!F10
        {"1:1", Variant(">100"), 1.0}, // Columns!G10
        {"1:1", Variant(">-2"), 3.0}, // Columns!H10
        {"1:1", Variant(">"), 0.0}, // Columns!I10
        {"1:1", Variant(">=23"), 2.0}, // Columns!B11
        {"1:1", Variant(">=1"), 3.0}, // Columns!C11
        {"1:1", Variant(">=-23"), 4.0}, // Columns!D11
        {"1:1", Variant(">=0"), 3.0}, // Columns!F11
        {"1:1", Variant(">=100"), 1.0}, // Columns!G11
        {"1:1", Variant(">=-2"), 3.0}, // Columns!H11
        {"1:1", Variant(">="), 0.0}, // Columns!I11
        {"1:1", Variant("<>23"), 255.0}, // Columns!B12
        {"1:1", Variant("<>1"), 255.0}, // Columns!C12
        {"1:1", Variant("<>-23"), 255.0}, // Columns!D12
        {"1:1", Variant("<>0"), 256.0}, // Columns!F12
        {"1:1", Variant("<>100"), 256.0}, // Columns!G12
        {"1:1", Variant("<>-2"), 256.0}, // Columns!H12
        {"1:1", Variant("<>"), 10.0}, // Columns!I12
        {"B18:O18", Variant("<>*brown"), 12.0}, // Columns!B20
        {"B18:O18", Variant("=*brown"), 2.0}, // Columns!C20
        {"B18:O18", Variant("<brown"), 4.0}, // Columns!D20
        {"B18:O18", Variant(">brown"), 4.0}, // Columns!E20
        {"B18:O18", Variant(), 0.0}, // Columns!F20
        {"B18:O18", Variant(*parseErrorText("#N/A")), 1.0}, // Columns!G20
        {"B18:O18", Variant(*parseErrorText("#DIV/0!")), 2.0}, // Columns!H20
        {"B18:O18", Variant("#N/A"), 1.0}, // Columns!I20
        {"B18:O18", Variant("#DIV/0!"), 2.0}, // Columns!J20
        {"18:18", Variant("<>*brown"), 254.0}, // Columns!B21
        {"18:18", Variant("=*brown"), 2.0}, // Columns!C21
        {"18:18", Variant("<brown"), 4.0}, // Columns!D21
        {"18:18", Variant(">brown"), 5.0}, // Columns!E21
        {"18:18", Variant(), 0.0}, // Columns!F21
        {"18:18", Variant(*parseErrorText("#N/A")), 1.0}, // Columns!G21
        {"18:18", Variant(*parseErrorText("#DIV/0!")), 2.0}, // Columns!H21
        {"18:18", Variant("#N/A"), 1.0}, // Columns!I21
        {"18:18", Variant("#DIV/0!"), 2.0}, // Columns!J21
        {"B25:O25", Variant(*parseErrorText("#N/A")), 1.0}, // Columns!B27
        {"B25:O25", Variant(*parseErrorText("#DIV/0!")), 1.0}, // Columns!C27
        {"B25:O25", Variant("#N/A"), 1.0}, // Columns!D27
        {"B25:O25", Variant(""), 8.0}, // Columns!E27
        {"B25:O25", Variant(), 2.0}, // Columns!F27
        {"B25:H25", Variant(*parseErrorText("#N/A")), 1.0}, // Columns!B28
        {"B25:H25", Variant(*parseErrorText("#DIV/0!")), 1.0}, // Columns!C28
        {"B25:H25", Variant("<>#N/A"), 6.0}, // Columns!D28
        {"B25:H25", Variant("<>"), 7.0}, // Columns!E28
        {"25:25", Variant(*parseErrorText("#N/A")), 1.0}, // Columns!B29
        {"25:25", Variant(*parseErrorText("#DIV/0!")), 1.0}, // Columns!C29
        {"25:25", Variant("#N/A"), 1.0}, // Columns!D29
        {"25:25", Variant(""), 249.0}, // Columns!E29
        {"25:25", Variant(), 2.0}, // Columns!F29
        {"25:25", Variant("<>#N/A"), 255.0}, // Columns!D30
        {"25:25", Variant("<>"), 9.0}, // Columns!E30
        {"B33:O33", Variant(), 1.0}, // Columns!B35
        {"B33:O33", Variant(true), 3.0}, // Columns!C35
        {"B33:O33", Variant(0.0), 1.0}, // Columns!D35
        {"B33:O33", Variant(false), 2.0}, // Columns!E35
        {"B33:O33", Variant("true"), 3.0}, // Columns!F35
        {"B33:O33", Variant("FaLSe"), 2.0}, // Columns!G35
        {"B33:O33", Variant("TRUE"), 3.0}, // Columns!J35
        {"B33:O33", Variant("<>"), 8.0}, // Columns!B36
        {"B33:O33", Variant("<>TRUE"), 11.0}, // Columns!C36
        {"B33:O33", Variant("<>0"), 13.0}, // Columns!D36
        {"B33:O33", Variant("<>FALSE"), 12.0}, // Columns!E36
        {"B33:O33", Variant("<>true"), 11.0}, // Columns!F36
        {"B33:O33", Variant("<>FaLSe"), 12.0}, // Columns!G36
        {"33:33", Variant(), 1.0}, // Columns!B37
        {"33:33", Variant(true), 3.0}, // Columns!C37
        {"33:33", Variant(0.0), 1.0}, // Columns!D37
        {"33:33", Variant(false), 2.0}, // Columns!E37
        {"33:33", Variant("true"), 3.0}, // Columns!F37
        {"33:33", Variant("FaLSe"), 2.0}, // Columns!G37
        {"33:33", Variant("TRUE"), 3.0}, // Columns!J37
        {"33:33", Variant("<>"), 9.0}, // Columns!B38
        {"33:33", Variant("<>TRUE"), 253.0}, // Columns!C38
        {"33:33", Variant("<>0"), 255.0}, // Columns!D38
        {"33:33", Variant("<>FALSE"), 254.0}, // Columns!E38
        {"33:33", Variant("<>true"), 253.0}, // Columns!F38
        {"33:33", Variant("<>FaLSe"), 254.0}, // Columns!G38
    });
}

TEST(CountIf, CountsCheckMarksIgnoringCaseAndBlanks)
{
    FakeWorkbook wb;
    wb.set("F4", "√");
    wb.set("F5", "");
    wb.set("F7", "√");
    wb.set("F8", "x");
    wb.set("F9", "X");
    runCases(wb, {
        {"COUNTIF", {ref("F4:F30003"), "√"}, 2.0},
        {"COUNTIF", {ref("F4:F9"), "x"}, 2.0},
        {"COUNTIF", {ref("F4:F9"), "缺"}, 0.0},
        {"COUNTIF", {ref("F4:F9"), ""}, 2.0},   // the empty text and the blank F6
        {"COUNTIF", {ref("F4:F9"), "="}, 1.0},  // only the blank cell
        {"COUNTIF", {ref("F4:F9"), "<>"}, 5.0},
        {"COUNTIF", {ref("F4:F9"), "?"}, 4.0},
        {"COUNTIF", {"√", "√"}, kValue},         // the range must be a range
    });
}

TEST(Counting, CountCountaCountblank)
{
    FakeWorkbook wb;
    wb.set("A1", 1.0);
    wb.set("A2", "2");
    wb.set("A3", true);
    wb.set("A4", "");
    wb.set("A5", CellError::Div0);
    wb.set("A7", 45000.0);
    runCases(wb, {
        {"COUNT", {ref("A1:A10")}, 2.0},           // numbers only in a range
        {"COUNT", {"2", true, "x", 1}, 3.0},        // typed: what reads as a number
        {"COUNT", {ref("A:A")}, 2.0},
        {"COUNTA", {ref("A1:A10")}, 6.0},          // the empty text and the error count
        {"COUNTA", {"", 1, Missing{}}, 2.0},
        {"COUNTA", {ref("B1:B9")}, 0.0},
        {"COUNTBLANK", {ref("A1:A10")}, 5.0},      // A4's "" counts as blank
        {"COUNTBLANK", {ref("B:B")}, 65536.0},
        {"COUNTBLANK", {3}, kValue},
    });
}

TEST(Aggregates, AverageMaxMin)
{
    FakeWorkbook wb;
    wb.set("A1", 10.0);
    wb.set("A2", 7.0);
    wb.set("A3", 9.0);
    wb.set("A4", "100");
    wb.set("A5", true);
    wb.set("A6", -1.0);
    wb.set("B1", CellError::NA);
    runCases(wb, {
        {"AVERAGE", {ref("A1:A6")}, 6.25},
        {"AVERAGE", {ref("A1:A6"), "5", true}, 31.0 / 6.0},
        {"AVERAGE", {ref("C1:C5")}, kDiv0},
        {"AVERAGE", {"x"}, kValue},
        {"AVERAGE", {ref("A1:B1")}, kNA},
        {"MAX", {ref("A1:A6")}, 10.0},
        {"MAX", {ref("A1:A6"), "200"}, 200.0},
        {"MAX", {ref("C1:C5")}, 0.0},
        {"MIN", {ref("A1:A6")}, -1.0},
        {"MIN", {ref("A4:A5")}, 0.0},              // no numbers at all
        {"MIN", {ref("A1:B1")}, kNA},
        {"MIN", {true, 3}, 1.0},
    });
}

TEST(SumIf, SumsThePartnerCellsOfMatches)
{
    FakeWorkbook wb;
    // A: kind, B: amount
    wb.set("A1", "土地");
    wb.set("B1", 100.0);
    wb.set("A2", "房屋");
    wb.set("B2", 50.0);
    wb.set("A3", "土地");
    wb.set("B3", 25.0);
    wb.set("B4", 7.0);  // A4 blank
    wb.set("A5", 3.0);
    wb.set("B5", "text");
    wb.set("A6", 4.0);
    wb.set("B6", 1.0);
    wb.set("A7", "err");
    wb.set("B7", CellError::Div0);
    runCases(wb, {
        {"SUMIF", {ref("A1:A6"), "土地", ref("B1:B6")}, 125.0},
        {"SUMIF", {ref("A1:A6"), "土地", ref("B1")}, 125.0},   // the sum range takes the tested shape
        {"SUMIF", {ref("A1:A6"), ">=3"}, 7.0},                 // no sum range: the tested cells
        {"SUMIF", {ref("A1:A6"), ">=3", ref("B1:B6")}, 1.0},    // text in the summed cells is skipped
        {"SUMIF", {ref("A1:A6"), "", ref("B1:B6")}, 7.0},       // a blank tested cell
        {"SUMIF", {ref("A1:A6"), "<>土地", ref("B1:B6")}, 58.0},
        {"SUMIF", {ref("A1:A7"), "err", ref("B1:B7")}, kDiv0},
        {"SUMIF", {ref("A1:A7"), "土地", ref("B1:B7")}, 125.0}, // an error not summed is no error
        {"SUMIF", {ref("A1:A6"), "none", ref("B1:B6")}, 0.0},
    });
}

} // namespace
} // namespace office::formula::testing
