/*
 * Checks that inserting and deleting rows and columns moves everything tied to a position: cell
 * values, formula targets on the same and other sheets, defined names, merges, row breaks, print
 * area and titles, and row and column properties. The golden test builds the same workbook for
 * each case, applies one edit and compares the text from transcript() with an expected string, so
 * changing transcript() or build() changes every expected string. Further tests check that
 * inserted rows and columns copy the format of their neighbour, that a refused edit leaves
 * everything untouched, and the span rules of adjustSpan directly.
 */
#include "office/calc/cell_edits.h"
#include "office/calc/structure.h"

#include "office/automation/error.h"

#include "fixture.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace office::calc;
using namespace calctest;
using office::Variant;

namespace {

// The sheet after an edit, one line per kind of thing that moves.
std::string transcript(const Book& b)
{
    const Workbook& wb = b.wb;
    const Sheet& s = wb.sheetAt(0);
    std::ostringstream out;
    out << "values:";
    // Only cells holding string values are listed, which leaves out the formula cells that build()
    // writes.
    s.cells().forCells(Range::sheet(), [&](CellPos p, const Cell& c) {
        if (c.value.isString()) out << " " << formatA1(Range::cell(p)) << "=" << c.value.string();
    });
    out << "\nformulas:";
    // Formulas are gathered from every sheet, so the reference on 汇总 shows, with its sheet prefix,
    // that an edit on 表 reaches other sheets.
    for (int i = 0; i < wb.sheetCount(); ++i) {
        const Sheet& t = wb.sheetAt(i);
        t.cells().forCells(Range::sheet(), [&](CellPos p, const Cell& c) {
            if (c.formula)
                out << " " << t.name() << "!" << formatA1(Range::cell(p)) << "->" << targetOf(wb, t, p);
        });
    }
    out << "\nnames:";
    for (const auto& n : wb.names()) {
        // A name whose target was deleted carries refError and prints as #REF! instead of an
        // address.
        const Token& t = unwrap(*n.formula);
        out << " " << n.name << "->" << (t.refError ? "#REF!" : formatA1(Range::cell(t.target)));
    }
    out << "\nmerges:";
    for (const auto& m : s.merges())
        out << " " << formatA1(m);
    out << "\nbreaks:";
    for (int r : s.rowBreaks())
        out << " " << r;
    // When the print area and title rows are gone both print nothing, which gives the line "print:
    // titles: " with two blanks.
    out << "\nprint: " << printAreaText(s.pageSetup().printArea) << " titles: ";
    if (s.pageSetup().titleRows)
        out << s.pageSetup().titleRows->first << ":" << s.pageSetup().titleRows->second;
    out << "\nrows:";
    // Only rows with a height or a hidden flag are listed; a hidden row without a height prints 0,
    // as in "14(0,hidden)".
    for (const auto& row : s.cells().rows())
        if (row.props.height || row.props.hidden)
            out << " " << row.index << "(" << row.props.height.value_or(0)
                << (row.props.hidden ? ",hidden" : "") << ")";
    out << "\ncols:";
    for (const auto& [c, p] : s.columns())
        out << " " << columnLetters(c) << "(" << p.width.value_or(0) << ")";
    return out.str();
}

// A table with something before, across and after rows 10 to 11 and columns B to C.
void build(Book& b)
{
    Workbook& wb = b.wb;
    // Each value is its own starting address, so the transcript shows where it went; after
    // inserting 3 rows at 10, D10 reads as D13=D10.
    Sheet& s = b["表"];
    for (const char* a : {"D5", "D10", "D11", "D15", "G10"})
        writeValue(wb, s, area(a), a);
    writeValue(wb, s, area("A1"), "=C10");            // into the edited rows
    writeValue(wb, s, area("A2"), "=C9");             // just before them
    writeValue(wb, s, area("E12"), "=C5");            // a moving cell pointing at a fixed one
    writeValue(wb, b["汇总"], area("A1"), "=表!C12"); // from another sheet
    // A name without a scope, given a formula parsed from "=C10" on 表, so the name's token follows
    // structural edits like a cell formula does.
    wb.defineName("合计", std::nullopt, "=表!$C$10",
                  b.wb.hooks().parse(wb, s.id(), {1, 1}, "=C10", Notation::A1));
    for (const char* m : {"A4:B5", "A9:B11", "A14:B15"})
        merge(wb, s, area(m));
    for (int r : {5, 10, 15})
        s.addRowBreak(r);
    // These sheet-scoped names fill the sheet's page setup, so the transcript reads the print area
    // and title rows back from pageSetup().
    wb.defineName("Print_Area", s.id(), "=表!$A$8:$H$33");
    wb.defineName("Print_Titles", s.id(), "=表!$2:$7");
    setRowHeight(wb, s, 10, 10, 20);
    setRowsHidden(wb, s, 11, 11, true);
    setRowHeight(wb, s, 15, 15, 30);
    setColumnWidth(wb, s, 3, 3, 12);
}

} // namespace

// Worked trace for inserting 3 rows at 10: every row from 10 on moves down 3, so D10 becomes D13,
// break 10 becomes 13 and the print area ending at 33 ends at 36. A9:B11 spans the edit and grows
// to A9:B14, while A2->C9 and titles 2:7 lie above it and stay.
TEST(StructuralEdits, GoldenTranscripts)
{
    struct Case
    {
        const char* name;
        std::function<void(Book&)> edit;
        const char* expected;
    };
    // For deleting rows 10 to 11: A1 and the name pointed into the deleted rows and become #REF!,
    // A9:B11 shrinks to A9:B9, break 10 goes, and rows from 12 on move up 2, so D15 becomes D13.
    const std::vector<Case> cases = {
        {"insert 3 rows at 10", [](Book& b) { insertRows(b.wb, b["表"], 10, 3); },
         "values: D5=D5 D13=D10 G13=G10 D14=D11 D18=D15\n"
         "formulas: 表!A1->表!C13 表!A2->表!C9 表!E15->表!C5 汇总!A1->表!C15\n"
         "names: 合计->C13\n"
         "merges: A4:B5 A9:B14 A17:B18\n"
         "breaks: 5 13 18\n"
         "print: $A$8:$H$36 titles: 2:7\n"
         "rows: 13(20) 14(0,hidden) 18(30)\n"
         "cols: C(12)"},
        {"insert 1 row at 1", [](Book& b) { insertRows(b.wb, b["表"], 1, 1); },
         "values: D6=D5 D11=D10 G11=G10 D12=D11 D16=D15\n"
         "formulas: 表!A2->表!C11 表!A3->表!C10 表!E13->表!C6 汇总!A1->表!C13\n"
         "names: 合计->C11\n"
         "merges: A5:B6 A10:B12 A15:B16\n"
         "breaks: 6 11 16\n"
         "print: $A$9:$H$34 titles: 3:8\n"
         "rows: 11(20) 12(0,hidden) 16(30)\n"
         "cols: C(12)"},
        {"insert at 34, just below the print area", [](Book& b) { insertRows(b.wb, b["表"], 34, 2); },
         "values: D5=D5 D10=D10 G10=G10 D11=D11 D15=D15\n"
         "formulas: 表!A1->表!C10 表!A2->表!C9 表!E12->表!C5 汇总!A1->表!C12\n"
         "names: 合计->C10\n"
         "merges: A4:B5 A9:B11 A14:B15\n"
         "breaks: 5 10 15\n"
         "print: $A$8:$H$33 titles: 2:7\n"
         "rows: 10(20) 11(0,hidden) 15(30)\n"
         "cols: C(12)"},
        {"delete rows 10 to 11", [](Book& b) { deleteRows(b.wb, b["表"], 10, 2); },
         "values: D5=D5 D13=D15\n"
         "formulas: 表!A1->#REF! 表!A2->表!C9 表!E10->表!C5 汇总!A1->表!C10\n"
         "names: 合计->#REF!\n"
         "merges: A4:B5 A9:B9 A12:B13\n"
         "breaks: 5 13\n"
         "print: $A$8:$H$31 titles: 2:7\n"
         "rows: 13(30)\n"
         "cols: C(12)"},
        {"delete rows 2 to 40: the print area goes", [](Book& b) { deleteRows(b.wb, b["表"], 2, 39); },
         "values:\n"
         "formulas: 表!A1->#REF! 汇总!A1->#REF!\n"
         "names: 合计->#REF!\n"
         "merges:\n"
         "breaks:\n"
         "print:  titles: \n"
         "rows:\n"
         "cols: C(12)"},
        {"insert 2 columns at C", [](Book& b) { insertColumns(b.wb, b["表"], 3, 2); },
         "values: F5=D5 F10=D10 I10=G10 F11=D11 F15=D15\n"
         "formulas: 表!A1->表!E10 表!A2->表!E9 表!G12->表!E5 汇总!A1->表!E12\n"
         "names: 合计->E10\n"
         "merges: A4:B5 A9:B11 A14:B15\n"
         "breaks: 5 10 15\n"
         "print: $A$8:$J$33 titles: 2:7\n"
         "rows: 10(20) 11(0,hidden) 15(30)\n"
         "cols: E(12)"},
        {"delete column B", [](Book& b) { deleteColumns(b.wb, b["表"], 2, 1); },
         "values: C5=D5 C10=D10 F10=G10 C11=D11 C15=D15\n"
         "formulas: 表!A1->表!B10 表!A2->表!B9 表!D12->表!B5 汇总!A1->表!B12\n"
         "names: 合计->B10\n"
         "merges: A4:A5 A9:A11 A14:A15\n"
         "breaks: 5 10 15\n"
         "print: $A$8:$G$33 titles: 2:7\n"
         "rows: 10(20) 11(0,hidden) 15(30)\n"
         "cols: B(12)"},
    };
    // Each case gets a fresh Book, so the edits never accumulate; the case name tags any failure.
    for (const auto& k : cases) {
        Book b({"表", "汇总"});
        build(b);
        k.edit(b);
        EXPECT_EQ(transcript(b), k.expected) << k.name;
    }
}

// Inserting at 6 puts new rows 6 and 7 under row 5; they copy its bold style and height but not
// its value, and old row 6, now row 8, keeps its own format.
TEST(StructuralEdits, InsertedRowsTakeTheFormatOfTheRowAbove)
{
    Book b;
    Sheet& s = b["Sheet1"];
    formatCells(b.wb, s, area("C5"), [](Style& st) { st.font.bold = true; });
    writeValue(b.wb, s, area("C5"), "x");
    setRowHeight(b.wb, s, 5, 5, 23.25);
    insertRows(b.wb, s, 6, 2);
    for (int r : {6, 7}) {
        EXPECT_TRUE(b.wb.styles().get(s.styleAt({r, 3})).font.bold) << r;
        EXPECT_TRUE(s.value({r, 3}).isEmpty()) << r;
        EXPECT_EQ(s.rowHeight(r), 23.25) << r;
    }
    EXPECT_FALSE(b.wb.styles().get(s.styleAt({8, 3})).font.bold);
    // and columns the format and width of the column on the left
    setColumnWidth(b.wb, s, 3, 3, 15);
    // The new column D takes C's width of 15 and the bold of C5, while the value x stays in C5.
    insertColumns(b.wb, s, 4, 1);
    EXPECT_EQ(s.columnWidth(4), 15);
    EXPECT_TRUE(b.wb.styles().get(s.styleAt({5, 4})).font.bold);
    EXPECT_EQ(s.value({5, 3}), Variant("x"));
    EXPECT_TRUE(s.value({5, 4}).isEmpty());
}

// Each edit must throw office::Error and leave the cell count, the merges and both formulas as
// they were, so the edit has to be checked in full before anything is changed.
TEST(StructuralEdits, RefusedWholeBeforeAnyChange)
{
    struct Case
    {
        const char* name;
        std::function<void(Sheet&)> prepare;
        std::function<void(Workbook&, Sheet&)> edit;
    };
    const std::vector<Case> cases = {
        {"data in the last row",
         [](Sheet& s) {
             // A value in the last row would be pushed past the grid by any insert.
             s.cells().put({kMaxRows, 2}, Cell{Variant(1.0), {}, 0});
         },
         [](Workbook& wb, Sheet& s) { insertRows(wb, s, 10, 1); }},
        {"data in the last rows pushed off by a larger insert",
         [](Sheet& s) {
             // The value sits 3 rows from the end, so an insert of 5 rows pushes it past kMaxRows.
             s.cells().put({kMaxRows - 3, 2}, Cell{Variant(1.0), {}, 0});
         },
         [](Workbook& wb, Sheet& s) { insertRows(wb, s, 10, 5); }},
        {"a merged area at the bottom",
         [](Sheet& s) {
             // A merge reaching the last row cannot move down either.
             s.merges().push_back(Range{kMaxRows - 1, 1, kMaxRows, 2});
         },
         [](Workbook& wb, Sheet& s) { insertRows(wb, s, 10, 1); }},
        {"column IV holds data",
         [](Sheet& s) {
             // A value in the last column, which the case name calls IV, blocks any column insert.
             s.cells().put({3, kMaxCols}, Cell{Variant("√"), {}, 0});
         },
         [](Workbook& wb, Sheet& s) { insertColumns(wb, s, 3, 1); }},
        {"rows beyond the grid", [](Sheet&) {},
         [](Workbook& wb, Sheet& s) { deleteRows(wb, s, kMaxRows, 2); }},
        {"no rows", [](Sheet&) {}, [](Workbook& wb, Sheet& s) { insertRows(wb, s, 3, 0); }},
    };
    for (const auto& k : cases) {
        Book b({"Sheet1", "Other"});
        Sheet& s = b["Sheet1"];
        k.prepare(s);
        // The formulas are written after prepare, so a partly applied edit would show up as a
        // changed target on either sheet.
        writeValue(b.wb, s, area("B20"), "=B30");
        writeValue(b.wb, b["Other"], area("A1"), "=Sheet1!B30");
        const std::size_t cells = s.cells().cellCount();
        const auto merges = s.merges();
        EXPECT_THROW(k.edit(b.wb, s), office::Error) << k.name;
        EXPECT_EQ(s.cells().cellCount(), cells) << k.name;
        EXPECT_EQ(s.merges(), merges) << k.name;
        EXPECT_EQ(targetOf(b.wb, s, at("B20")), "Sheet1!B30") << k.name;
        EXPECT_EQ(targetOf(b.wb, b["Other"], at("A1")), "Sheet1!B30") << k.name;
    }
    // formats alone in the last row do not stop an insert: they go
    Book b;
    Sheet& s = b["Sheet1"];
    // A style with no value in the last row is simply pushed off; after the insert no cells
    // remain.
    s.cells().setStyle({kMaxRows, 2}, b.wb.styles().derive(0, [](Style& st) { st.font.bold = true; }));
    EXPECT_NO_THROW(insertRows(b.wb, s, 10, 1));
    EXPECT_EQ(s.cells().cellCount(), 0u);
}

TEST(StructuralEdits, DeleteThenInsertAfterTheRangeEndDoesNotGrowItBack)
{
    // the print area (like any range) shrinks with a deleted row and does not grow when a row is
    // inserted right after its end; inserting inside it grows it
    Book b;
    Sheet& s = b["Sheet1"];
    // A refers-to text without a leading "=" is accepted. Trace: deleting row 20 gives 8:31;
    // inserting at 32, just after the end, keeps 8:31; inserting at 31, the last row, grows it to
    // 8:32; inserting at 8, its first row, moves it whole to 9:33.
    b.wb.defineName("Print_Area", s.id(), "$A$8:$H$32");
    deleteRows(b.wb, s, 20, 1);
    EXPECT_EQ(printAreaText(s.pageSetup().printArea), "$A$8:$H$31");
    insertRows(b.wb, s, 32, 1);
    EXPECT_EQ(printAreaText(s.pageSetup().printArea), "$A$8:$H$31");
    insertRows(b.wb, s, 31, 1);
    EXPECT_EQ(printAreaText(s.pageSetup().printArea), "$A$8:$H$32");
    insertRows(b.wb, s, 8, 1);
    EXPECT_EQ(printAreaText(s.pageSetup().printArea), "$A$9:$H$33");
}

TEST(StructuralEdits, SpanAdjustment)
{
    struct Case
    {
        int first, last;
        StructuralEdit edit;
        std::optional<std::pair<int, int>> expected;
    };
    // Worked deletes on 8:32: rows 20 to 24 gone give 8:27; rows 5 to 9 overlap the start, so what
    // is left of the span, rows 10 to 32, moves up to 5:27; rows 30 to 39 cut the tail to 8:29;
    // rows 8 to 32 remove it all; rows from 40 lie below and leave it unchanged. Inserting 10 rows
    // at 10 pushes 65520 to 65530 and the end is cut at 65536, while a span starting at 65530
    // would start beyond the grid and is gone.
    const std::vector<Case> cases = {
        {8, 32, {1, Axis::Rows, true, 33, 25}, std::pair{8, 32}},   // ends just above: stays
        {8, 33, {1, Axis::Rows, true, 33, 25}, std::pair{8, 58}},   // spans: grows
        {33, 33, {1, Axis::Rows, true, 33, 25}, std::pair{58, 58}}, // at: moves
        {8, 32, {1, Axis::Rows, false, 20, 5}, std::pair{8, 27}},
        {8, 32, {1, Axis::Rows, false, 5, 5}, std::pair{5, 27}},
        {8, 32, {1, Axis::Rows, false, 30, 10}, std::pair{8, 29}},
        {8, 32, {1, Axis::Rows, false, 8, 25}, std::nullopt},
        {8, 32, {1, Axis::Rows, false, 40, 5}, std::pair{8, 32}},
        {65520, 65536, {1, Axis::Rows, true, 10, 10}, std::pair{65530, 65536}}, // cut at the grid's end
        {65530, 65536, {1, Axis::Rows, true, 10, 10}, std::nullopt},            // pushed off wholly
    };
    // adjustSpan returns nullopt when nothing of the span survives the edit.
    for (const auto& k : cases) {
        EXPECT_EQ(adjustSpan(k.first, k.last, k.edit), k.expected)
            << k.first << ":" << k.last << (k.edit.insert ? " insert at " : " delete at ") << k.edit.first;
    }
}
