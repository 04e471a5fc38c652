#pragma once
// The page arithmetic of a detail table, shared by the page, row and subtotal commands (and by the
// other commands that move table rows).
//
//   row 1                      system cells: A1 total row, B1 pages, Q1 subtotals, R1 and S1
//   rows 2–7                   title and headings
//   8 + K·(p−1) … 7 + K·p      page p (K = 25, or 26 with its closing subtotal row)
//   8 + K·I                    total row
//   9 + K·I … 8 + K·I + O      extra rows
//   9 + K·I + O …              the hidden spare page (25 rows), then its subtotal model row
//
// The settings are read through the registry each time: nothing is cached between commands.

#include "office/excel/handles.h"
#include "shell/context.h"

#include <string>

namespace tables {

namespace xl = office::xl;

inline constexpr long kFirstDataRow = 8;
inline constexpr long kPageRows = 25;
inline constexpr long kPageRowsWithSubtotal = 26;
// Rows whose A1 lies below this have no total row after a first page.
inline constexpr long kFirstTotalRow = 33;

inline constexpr double kEarlierPageHeight = 15.25;
inline constexpr double kLastPageHeight = 14.5;
inline constexpr double kLastPageHeightWithExtraRows = 13.5;
// The subtotal rows of a user-defined table: low enough that a page of 25 rows of 15.25 points
// and its subtotal row fit the sheet of paper at the table's own zoom of 100 %.
inline constexpr double kSubtotalRowHeight = 11.25;

// A setting counts as set only when it is TRUE (the 1 of an unlisted sheet does not); a setting
// that cannot be read is not set.
bool settingIsTrue(shell::Context& cx, std::string_view column);
// A numeric setting; empty, unreadable or not a number gives 0.
long settingNumber(shell::Context& cx, std::string_view column);
// A text setting as stored, "" when unreadable.
std::string settingText(shell::Context& cx, std::string_view column);

// The settings the page arithmetic uses, read once.
struct TableShape
{
    long pages = 1;     // I
    long pageRows = 25; // K: 26 while page subtotals are present
    long extraRows = 0; // O
    bool hasExtraRows = false;
    std::string lastColumn; // L as stored

    long totalRow() const { return kFirstDataRow + pageRows * pages; }
    long lastPrintedRow() const { return totalRow() + extraRows; }
    long spareFirst() const { return lastPrintedRow() + 1; }
    long modelRow() const { return spareFirst() + kPageRows; }
    long pageFirst(long p) const { return kFirstDataRow + pageRows * (p - 1); }
    long lastPageFirst() const { return pageFirst(pages); }
};
TableShape readShape(shell::Context& cx);

// The first character of L, upper-cased: the letter some commands print and scan to.
std::string lastColumnLetter(const std::string& L);

// "$A$8:$H$83".
std::string printAreaOf(const std::string& lastColumn, long lastPrintedRow);

// The subtotal row of page p while page subtotals are present (26 rows a page).
inline long pageSubtotalRow(long p)
{
    return kFirstDataRow - 1 + kPageRowsWithSubtotal * p;
}

// Whole rows first to last as one range ("33:57").
xl::Range rowsOf(const xl::Worksheet& sheet, long first, long last);
inline xl::Range rowOf(const xl::Worksheet& sheet, long row)
{
    return rowsOf(sheet, row, row);
}

// The heights of a table with the shape's page count: earlier pages 15.25 points, the last page
// and the total row 14.5, or 13.5 when the table has extra rows, subtotal rows included. Where a
// page of 25 rows and its subtotal row at 15.25 would not fit the sheet of paper at the sheet's
// own zoom and margins (the user-defined tables print at 100 %), the subtotal rows take the
// model row's height instead.
void setPageHeights(const xl::Worksheet& sheet, const TableShape& shape);

// A manual page break before the first row of every page but the first, and none elsewhere in the
// table: every suite then starts each table page on a sheet of its own, however it measures rows.
void setPageBreaks(const xl::Worksheet& sheet, const TableShape& shape);

// Whether `count` whole rows can be inserted: what an insertion pushes off the end of the grid
// must be blank, or the office refuses the edit.
bool gridHasRoom(const xl::Worksheet& sheet, long count);

// The sheet's protection around a structural edit. open() lifts it with the sheet password and
// tells whether the sheet is now unprotected (not so when another password guards it); restore()
// puts back protection that open() lifted, for the paths that end without the command's own
// protect step.
class SheetGuard
{
  public:
    explicit SheetGuard(xl::Worksheet sheet) : sheet_(std::move(sheet)) {}
    bool open();
    void restore(bool passwordOnly = false);

  private:
    xl::Worksheet sheet_;
    bool wasProtected_ = false;
};

} // namespace tables
