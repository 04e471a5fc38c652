#include "office/ooxml/cell_ref.h"

#include <gtest/gtest.h>

using namespace office::ooxml;

TEST(CellRef, AddressesParseAndPrint)
{
    struct Case
    {
        const char* text;
        int row, col;
    };
    const std::vector<Case> cases = {
        {"A1", 1, 1}, {"$B$3", 3, 2}, {"z26", 26, 26}, {"AA100", 100, 27}, {"XFD1048576", 1048576, 16384}};
    for (const auto& c : cases) {
        const auto ref = parseCellRef(c.text);
        ASSERT_TRUE(ref) << c.text;
        EXPECT_EQ(*ref, (CellRef{c.row, c.col})) << c.text;
    }
    for (const char* bad : {"", "A", "1", "A0", "XFE1", "A1048577", "1A", "A1B", "$$A1", "A$"})
        EXPECT_FALSE(parseCellRef(bad)) << bad;
    EXPECT_EQ(cellName({1048576, 16384}), "XFD1048576");
    EXPECT_EQ(rangeName(*parseRange("D4:B2")), "B2:D4");
    EXPECT_EQ(rangeName(*parseRange("C3")), "C3");
}

TEST(CellRef, SharedFormulasMoveTheirRelativeReferences)
{
    struct Case
    {
        const char* formula;
        int rows, cols;
        const char* moved;
    };
    const std::vector<Case> cases = {
        {"A1+$A1+A$1+$A$1", 2, 1, "B3+$A3+B$1+$A$1"},
        {"SUM(A1:B2)*2", 1, 0, "SUM(A2:B3)*2"},
        {"SUM(A:A,3:3)", 1, 1, "SUM(B:B,4:4)"},
        {"Sheet2!A1+'我的 表'!B2", 1, 0, "Sheet2!A2+'我的 表'!B3"},
        {"\"A1\"&A1", 1, 0, "\"A1\"&A2"},                           // text stays text
        {"LOG10(A1)+ATAN2(B1,C1)", 0, 1, "LOG10(B1)+ATAN2(C1,D1)"}, // function names look like cells
        {"[1]Sheet1!A1", 1, 0, "[1]Sheet1!A2"},
        {"Table1[[#This Row],[A1]]", 1, 0, "Table1[[#This Row],[A1]]"},
        {"rate*A1+_xlfn.CONCAT(A1)", 1, 0, "rate*A2+_xlfn.CONCAT(A2)"},
        {"1.5E+10+A1", 1, 0, "1.5E+10+A2"},
        {"IF(A1=\"x\"\"A2\",#N/A,#DIV/0!)", 1, 0, "IF(A2=\"x\"\"A2\",#N/A,#DIV/0!)"},
        {"A1", -1, 0, "#REF!"}, // moved off the sheet
        {"XFD1", 0, 1, "#REF!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shiftFormula(c.formula, c.rows, c.cols), c.moved) << c.formula;
}
