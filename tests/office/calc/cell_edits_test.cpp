#include "office/calc/cell_edits.h"

#include "office/automation/error.h"

#include "fixture.h"

#include <gtest/gtest.h>

using namespace office::calc;
using namespace calctest;
using office::Array;
using office::Variant;

TEST(CellEdits, WritesIntoAMergedAreaGoToItsTopLeftCell)
{
    Book b;
    Sheet& s = b["Sheet1"];
    merge(b.wb, s, area("A33:B33"));
    writeValue(b.wb, s, area("A33:B33"), "合      计");
    writeValue(b.wb, s, area("B33"), "小      计");
    EXPECT_EQ(s.value(at("A33")), Variant("小      计"));
    EXPECT_FALSE(s.cell(at("B33")));
    // emptying an area that takes in part of the merged area empties it the same way
    writeValue(b.wb, s, area("B33:B34"), "");
    EXPECT_TRUE(s.value(at("A33")).isEmpty());
}

TEST(CellEdits, BlockWrites)
{
    struct Case
    {
        const char* name;
        const char* target;
        Array block;
        std::vector<std::pair<const char*, Variant>> expected;
    };
    auto block = [](std::initializer_list<std::initializer_list<Variant>> rows) {
        Array a(static_cast<long>(rows.size()), static_cast<long>(rows.begin()->size()));
        long r = 1;
        for (const auto& row : rows) {
            long c = 1;
            for (const auto& v : row)
                a(r, c++) = v;
            ++r;
        }
        return a;
    };
    const std::vector<Case> cases = {
        {"same shape, strings read as typed",
         "A1:B2",
         block({{"1", "x"}, {"TRUE", ""}}),
         {{"A1", 1.0}, {"B1", "x"}, {"A2", true}, {"B2", Variant()}}},
        {"a larger block is cut",
         "A1:A2",
         block({{1.0, 2.0}, {3.0, 4.0}, {5.0, 6.0}}),
         {{"A1", 1.0}, {"A2", 3.0}, {"B1", Variant()}, {"A3", Variant()}}},
        {"a single row repeats down", "A1:B2", block({{1.0, 2.0}}), {{"A2", 1.0}, {"B2", 2.0}}},
        {"cells past a larger block get #N/A",
         "A1:C3",
         block({{1.0, 2.0}, {3.0, 4.0}}),
         {{"B2", 4.0}, {"C1", office::CellError::NA}, {"A3", office::CellError::NA}}},
        {"errors stay errors", "A1", block({{office::CellError::Ref}}), {{"A1", office::CellError::Ref}}},
    };
    for (const auto& k : cases) {
        Book b;
        Sheet& s = b["Sheet1"];
        writeValues(b.wb, s, area(k.target), k.block);
        for (const auto& [a1, v] : k.expected)
            EXPECT_EQ(s.value(at(a1)), v) << k.name << " " << a1;
    }

    // all or nothing: one locked target cell, or one bad formula, and nothing is written
    Book b;
    Sheet& s = b["Sheet1"];
    setLocked(b.wb, s, area("A1:B1"), false);
    s.protection().protect("pw", {});
    EXPECT_THROW(writeValues(b.wb, s, area("A1:B2"), block({{1.0, 2.0}, {3.0, 4.0}})), office::Error);
    EXPECT_THROW(writeValues(b.wb, s, area("A1:B1"), block({{1.0, "=nosuch!A1"}})), office::Error);
    EXPECT_EQ(s.cells().cellCount(), 2u);
    EXPECT_TRUE(s.value(at("A1")).isEmpty());
    EXPECT_NO_THROW(writeValues(b.wb, s, area("A1:B1"), block({{1.0, 2.0}})));
    EXPECT_EQ(s.value(at("B1")), Variant(2.0));
}

TEST(CellEdits, ClearContentsKeepsFormats)
{
    Book b;
    Sheet& s = b["Sheet1"];
    formatCells(b.wb, s, area("IV8:IV10"), [](Style& st) { st.font.colorIndex = 3; });
    writeValue(b.wb, s, area("IV9"), "√");
    writeValue(b.wb, s, area("IV20000"), "√");
    writeValue(b.wb, s, area("IV30001"), "√");
    clearContents(b.wb, s, area("IV8:IV30000"));
    EXPECT_TRUE(s.value(at("IV9")).isEmpty());
    EXPECT_TRUE(s.value(at("IV20000")).isEmpty());
    EXPECT_EQ(s.value(at("IV30001")), Variant("√"));
    EXPECT_EQ(b.wb.styles().get(s.styleAt(at("IV9"))).font.colorIndex, 3);
    // "" written over a large area clears it the same way, without filling the area
    writeValue(b.wb, s, Range::cols(256, 256), "");
    EXPECT_TRUE(s.value(at("IV30001")).isEmpty());
    EXPECT_LT(s.cells().cellCount(), 10u);

    merge(b.wb, s, area("A1:B1"));
    writeValue(b.wb, s, area("A1"), "x");
    EXPECT_THROW(clearContents(b.wb, s, area("B1")), office::Error);
    EXPECT_EQ(s.value(at("A1")), Variant("x"));
}

TEST(CellEdits, RowAndColumnFormatsMeetInTheirCells)
{
    Book b;
    Sheet& s = b["Sheet1"];
    const auto& st = b.wb.styles();
    formatCells(b.wb, s, Range::cols(3, 3), [](Style& x) { x.font.bold = true; });
    formatCells(b.wb, s, Range::rows(5, 5), [](Style& x) { x.font.italic = true; });
    EXPECT_TRUE(st.get(s.styleAt(at("C100"))).font.bold);
    EXPECT_TRUE(st.get(s.styleAt(at("Z5"))).font.italic);
    const Style& meet = st.get(s.styleAt(at("C5")));
    EXPECT_TRUE(meet.font.bold && meet.font.italic);
    formatCells(b.wb, s, Range::cols(3, 3), [](Style& x) { x.fill = {Pattern::Solid, 34, kColorAutomatic}; });
    const Style& again = st.get(s.styleAt(at("C5")));
    EXPECT_TRUE(again.font.italic && again.fill.colorIndex == 34);
    EXPECT_EQ(st.get(s.styleAt(at("D5"))).fill.colorIndex, kColorNone);
    // the whole sheet costs a format per column and per existing row, not per cell
    formatCells(b.wb, s, Range::sheet(), [](Style& x) { x.font.size = 9; });
    EXPECT_LT(s.cells().cellCount(), 300u);
    EXPECT_EQ(st.get(s.styleAt(at("IV65536"))).font.size, 9);
}

TEST(CellEdits, BordersAgreeAcrossSharedEdges)
{
    Book b;
    Sheet& s = b["Sheet1"];
    const BorderLine thin{LineStyle::Continuous, BorderWeight::Thin, kColorAutomatic};
    setBorder(b.wb, s, area("B2:C3"), 10, thin); // right edge of the block
    EXPECT_EQ(borderAt(b.wb, s, at("C2"), Edge::Right), thin);
    EXPECT_EQ(borderAt(b.wb, s, at("D2"), Edge::Left), thin); // seen from the neighbour
    EXPECT_FALSE(borderAt(b.wb, s, at("B2"), Edge::Right).present());
    setBorder(b.wb, s, area("D2"), 7, BorderLine{}); // the neighbour removes it
    EXPECT_FALSE(borderAt(b.wb, s, at("C2"), Edge::Right).present());
    EXPECT_TRUE(borderAt(b.wb, s, at("C3"), Edge::Right).present());

    setBorder(b.wb, s, area("B2:C3"), 11, thin); // inside vertical
    setBorder(b.wb, s, area("B2:C3"), 12, thin); // inside horizontal
    EXPECT_TRUE(borderAt(b.wb, s, at("C2"), Edge::Left).present());
    EXPECT_TRUE(borderAt(b.wb, s, at("B3"), Edge::Top).present());
    EXPECT_FALSE(borderAt(b.wb, s, at("B2"), Edge::Top).present());
    setBorder(b.wb, s, area("B2"), 5, thin);
    EXPECT_TRUE(b.wb.styles().get(s.styleAt(at("B2"))).borders.diagonalDown.present());
    EXPECT_THROW(setBorder(b.wb, s, area("B2"), 4, thin), office::Error);
}

TEST(CellEdits, RowHeightsAndColumnWidths)
{
    Book b;
    Sheet& s = b["Sheet1"];
    setRowsHidden(b.wb, s, 3, 3, true);
    setRowHeight(b.wb, s, 3, 3, 15.75); // a height shows a hidden row again
    EXPECT_FALSE(s.rowHidden(3));
    EXPECT_EQ(s.rowHeight(3), 15.75);
    setRowHeight(b.wb, s, 4, 4, 0); // 0 hides
    EXPECT_TRUE(s.rowHidden(4));
    EXPECT_THROW(setRowHeight(b.wb, s, 5, 5, 410), office::Error);
    EXPECT_THROW(setRowHeight(b.wb, s, 5, 5, -1), office::Error);

    // the whole sheet sets the default and drops the rows' own heights
    setRowHeight(b.wb, s, 1, kMaxRows, 22.5);
    EXPECT_EQ(s.defaultRowHeight(), 22.5);
    EXPECT_EQ(s.rowHeight(3), 22.5);
    EXPECT_EQ(s.rowHeight(60000), 22.5);
    EXPECT_FALSE(s.rowHidden(4));
    EXPECT_EQ(s.cells().rows().size(), 0u);

    setColumnWidth(b.wb, s, 12, 103, 0); // hides L:CY
    EXPECT_TRUE(s.columnHidden(50));
    setColumnWidth(b.wb, s, 2, 2, 255);
    EXPECT_THROW(setColumnWidth(b.wb, s, 2, 2, 256), office::Error);
    EXPECT_EQ(s.columnWidth(2), 255);
    setColumnsHidden(b.wb, s, 12, 103, false);
    EXPECT_FALSE(s.columnHidden(50));
}

TEST(CellEdits, MergeKeepsTheTopLeftValue)
{
    Book b;
    Sheet& s = b["Sheet1"];
    writeValue(b.wb, s, area("A2"), "a");
    writeValue(b.wb, s, area("B2"), "b");
    merge(b.wb, s, area("A2:B2"));
    EXPECT_EQ(s.value(at("A2")), Variant("a"));
    EXPECT_TRUE(s.value(at("B2")).isEmpty());
    merge(b.wb, s, area("A2:H3")); // absorbs the merged area inside
    EXPECT_EQ(s.merges(), std::vector<Range>{area("A2:H3")});
    EXPECT_THROW(merge(b.wb, s, area("H3:I3")), office::Error);
    unmerge(b.wb, s, area("C3"));
    EXPECT_TRUE(s.merges().empty());
}

TEST(CellEdits, HugeBlocksAreRefusedNotMaterialized)
{
    Book b;
    Sheet& s = b["Sheet1"];
    const Range block{2, 1, kMaxRows - 1, kMaxCols - 1}; // neither whole rows nor whole columns
    EXPECT_THROW(writeValue(b.wb, s, block, 1), office::Error);
    EXPECT_THROW(formatCells(b.wb, s, block, [](Style& st) { st.font.bold = true; }), office::Error);
    EXPECT_EQ(s.cells().cellCount(), 0u);
    // emptying, and formats on whole rows or columns, cost nothing per cell
    EXPECT_NO_THROW(writeValue(b.wb, s, block, ""));
    EXPECT_NO_THROW(
        formatCells(b.wb, s, Range::rows(2, kMaxRows - 1), [](Style& st) { st.font.bold = true; }));
    EXPECT_EQ(s.cells().cellCount(), 0u);
    EXPECT_EQ(s.usedRange(), std::nullopt);
    writeValue(b.wb, s, area("C5"), 1);
    writeValue(b.wb, s, area("B9"), 1);
    EXPECT_EQ(s.usedRange(), area("B5:C9"));
}

TEST(CellEdits, TextLongerThanACellHoldsIsRefused)
{
    Book b;
    Sheet& s = b["Sheet1"];
    writeValue(b.wb, s, area("A1"), "kept");
    const std::string longest(32767, 'x');
    EXPECT_THROW(writeValue(b.wb, s, area("A1"), longest + "x"), office::Error);
    EXPECT_THROW(writeValues(b.wb, s, area("A1:B1"),
                             [&] {
                                 Array a(1, 2);
                                 a(1, 1) = Variant("short");
                                 a(1, 2) = Variant(longest + "x");
                                 return a;
                             }()),
                 office::Error);
    EXPECT_EQ(s.value(at("A1")), Variant("kept")); // nothing of a refused write lands
    writeValue(b.wb, s, area("A1"), longest);
    EXPECT_EQ(s.value(at("A1")).string().size(), longest.size());
    // counted as the spreadsheet counts: a CJK character is one of the 32,767
    EXPECT_THROW(writeValue(
                     b.wb, s, area("A2"),
                     std::string(32768 / 2, 'x') +
                         [] {
                             std::string cjk;
                             for (int i = 0; i < 32768 / 2; ++i)
                                 cjk += "资";
                             return cjk;
                         }()),
                 office::Error);
}
