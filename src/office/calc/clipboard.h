#pragma once
// Copy and paste. A copy is a snapshot of the source taken when it is made, so a later paste gives
// the source as it was, even when the source rows have moved since (inserting a copied spare page
// below which the copy lies). Formats travel by value, so a snapshot pastes into any workbook.
//
// Pasting a range carries values, formulas (re-based through the formula hooks), formats, merged
// areas and the Locked flags; it leaves row heights, column widths, hidden flags and breaks alone.
// Whole rows carry their heights, hidden flags and row formats too. A paste or insertion that
// cannot be done whole (off the grid, cutting a merged area, locked cells of a protected sheet)
// fails before any change.

#include "office/calc/workbook.h"

#include <vector>

namespace office::calc {

struct CopySnapshot
{
    struct Item
    {
        int dr = 0, dc = 0; // offset from the source's top-left cell
        Cell cell;          // its style is an index into `styles`
    };
    struct RowItem
    {
        int dr = 0;
        RowProps props; // its style is an index into `styles`
    };

    // Where it came from. The workbook is an identity for the formula hooks; whoever keeps a
    // snapshot drops it when that workbook closes.
    const Workbook* workbook = nullptr;
    SheetId sheet = 0;
    Range source;
    bool wholeRows = false;
    std::vector<Item> cells;   // cells with content or a format; the rest are blank and unformatted
    std::vector<Range> merges; // relative to the source's top-left (0-based offsets)
    std::vector<RowItem> rows; // whole rows only: each row's properties
    std::vector<Style> styles;

    int rowCount() const { return source.rowCount(); }
    int colCount() const { return source.colCount(); }
};

CopySnapshot copyRange(const Workbook& wb, const Sheet& sheet, const Range& area);

// Pastes the snapshot with its own shape, anchored at `at`.
void paste(Workbook& wb, Sheet& sheet, CellPos at, const CopySnapshot& snapshot);

// Inserts the snapshot's rows before row `at` (what Rows(k).Insert does while whole rows are
// copied): a structural edit that moves and adjusts everything below, and the inserted rows
// receive the copied content, formats, merged areas, heights and hidden flags. Needs a snapshot of
// whole rows.
void insertCopiedRows(Workbook& wb, Sheet& sheet, int at, const CopySnapshot& snapshot);

} // namespace office::calc
