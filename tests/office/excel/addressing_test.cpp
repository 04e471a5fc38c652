/*
 * Checks how a worksheet turns A1 texts, row and column numbers and calls relative to another
 * range into areas. Each area is read back as an absolute address and a cell count, on a grid of
 * 256 columns (A to IV) by 65536 rows. Texts or numbers outside that grid, or of the wrong shape,
 * fail with the application-defined error, and End walks a column to the next filled cell or to
 * the grid's edge.
 */
#include "fixture.h"

using namespace xltest;

TEST(Addressing, TextsAndIndicesGiveTheirAreas)
{
    Xl x;
    x.book();
    auto ws = x.sheet();
    // make is called only inside the loop's traced scope, so a wrong address or count is reported
    // under the case's name.
    struct Case {
        const char* name;
        std::function<xl::Range()> make;
        std::string address;
        long count;
    };
    // Counts are rows times columns of the normalised area: H83:a8 becomes A8:H83, where rows 8 to
    // 83 are 76 and columns A to H are 8, so 608. L:CY spans columns 12 to 103, which is 92, and
    // a1Address(2, 24, 2, 119) names columns X to DO of row 2, 96 cells.
    const std::vector<Case> cases = {
        {"lower-case cell", [&] { return ws.Range("b3"); }, "$B$3", 1},
        {"mixed absolute", [&] { return ws.Range("$b$2:$D11"); }, "$B$2:$D$11", 30},
        {"reversed corners", [&] { return ws.Range("H83:a8"); }, "$A$8:$H$83", 76 * 8},
        {"row range", [&] { return ws.Range("2:7"); }, "$2:$7", 6 * 256},
        {"whole column", [&] { return ws.Range("A:A"); }, "$A:$A", 65536},
        {"last cell", [&] { return ws.Range("IV65536"); }, "$IV$65536", 1},
        {"Cells with a letter", [&] { return ws.Cells(2, "b"); }, "$B$2", 1},
        {"Rows(n)", [&] { return ws.Rows(33); }, "$33:$33", 1},
        {"Rows(\"a:b\") counts rows", [&] { return ws.Rows("34:58"); }, "$34:$58", 25},
        {"Rows counts the grid's rows", [&] { return ws.Rows(); }, "$1:$65536", 65536},
        {"Columns(\"L:CY\")", [&] { return ws.Columns("L:CY"); }, "$L:$CY", 92},
        {"Columns(n)", [&] { return ws.Columns(3); }, "$C:$C", 1},
        {"Range.Cells is relative", [&] { return ws.Range("C5:E9").Cells(2, 2); }, "$D$6", 1},
        {"Range.Rows is relative", [&] { return ws.Range("C5:E9").Rows(2); }, "$C$6:$E$6", 1},
        {"Range.Range is relative", [&] { return ws.Range("C5:E9").RangeAt("A1:B1"); }, "$C$5:$D$5", 2},
        {"EntireRow", [&] { return ws.Range("C5:E9").EntireRow(); }, "$5:$9", 5},
        {"EntireColumn", [&] { return ws.Range("C5").EntireColumn(); }, "$C:$C", 1},
        {"Offset", [&] { return ws.Range("C5").Offset(-1, 2); }, "$E$4", 1},
        {"Resize", [&] { return ws.Range("C5").Resize(2, 3); }, "$C$5:$E$6", 6},
        {"a1Address of a row", [&] { return ws.Range(xl::a1Address(2, 24, 2, 119)); }, "$X$2:$DO$2", 96},
        {"a1Address across Z", [&] { return ws.Range(xl::a1Address(1, 26, 3, 27)); }, "$Z$1:$AA$3", 6},
        {"a1Address of a cell", [&] { return ws.Range(xl::a1Address(9, 3, 9, 3)); }, "$C$9", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = c.make();
        EXPECT_EQ(r.Address(), c.address);
        EXPECT_EQ(r.Count(), c.count);
    }
}

TEST(Addressing, InvalidAddressesFail)
{
    Xl x;
    x.book();
    auto ws = x.sheet();
    // Row 0, column 257, row 65537 and column IW each lie just past the grid's edge.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"row 0", [&] { ws.Range("i0"); }},
        {"beyond IV", [&] { ws.Range("IW1"); }},
        {"a bracket", [&] { ws.Range("[8"); }},
        {"no letters", [&] { ws.Range("8"); }},
        {"empty", [&] { ws.Range(""); }},
        {"row beyond the grid", [&] { ws.Range("A65537"); }},
        {"Cells row 0", [&] { ws.Cells(0, 1); }},
        {"Cells column 257", [&] { ws.Cells(1, 257); }},
        {"Rows(0)", [&] { ws.Rows(0); }},
        {"Offset off the grid", [&] { ws.Range("A1").Offset(-1, 0); }},
        {"Columns of a row text", [&] { ws.Columns("3:5"); }},
    };
    // Every case must fail with one and the same error, whatever the cause.
    for (const auto& [name, f] : cases)
        EXPECT_EQ(errorOf(f), err::ApplicationDefined) << name;
}

TEST(Addressing, EndFindsTheLastFilledCellOfAColumn)
{
    Xl x;
    x.book();
    auto ws = x.sheet();
    EXPECT_EQ(ws.Cells(65536, 2).End(xl::Up).Row(), 1) << "an empty column ends at row 1";
    ws.Range("B5").setValue(1.0);
    ws.Range("B9").setValue("x");
    EXPECT_EQ(ws.Cells(65536, 2).End(xl::Up).Row(), 9);
    // From a filled cell End moves to the next filled one in that direction: up from B9 reaches
    // B5, while down from B9 finds nothing and stops at the last row, 65536.
    EXPECT_EQ(ws.Range("B9").End(xl::Up).Row(), 5);
    EXPECT_EQ(ws.Range("B5").End(xl::Down).Row(), 9);
    EXPECT_EQ(ws.Range("B9").End(xl::Down).Row(), 65536);
}
