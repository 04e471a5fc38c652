#pragma once
// The layout of a paged detail table as the templates ship it, and its builder.
//
//   row 1            hidden system cells: A1 the total row (=ROW of it), B1 the pages, R1, S1
//   rows 2–7         title (A2, merged to the last column) and the headings of rows 6 and 7
//   pages            25 rows each from row 8
//   total row        "合      计" in A (merged up to the first summed column), SUMs of M, locked
//   extra rows       the provision and the net amount, printed (only where O is set)
//   spare page       25 hidden rows formatted and with formulas exactly like data rows
//   model row        hidden "小      计" with the page SUMs, locked
//
// Data and spare rows are unlocked from A to the column in AA and in the last column, so a block
// of values can be written into them while the sheet is protected; the formula columns right of
// AA stay locked.

#include "office/calc/workbook.h"
#include "templates/catalogue.h"

namespace templates {

struct DetailGeometry
{
    static constexpr int kPageRows = 25;
    static constexpr int kFirstDataRow = 8;
    int pages = 1;
    int extraRows = 0;

    int pageFirst(int p) const { return kFirstDataRow + kPageRows * (p - 1); }
    int totalRow() const { return kFirstDataRow + kPageRows * pages; }
    int lastDataRow() const { return totalRow() - 1; }
    int lastPrintedRow() const { return totalRow() + extraRows; }
    int spareFirst() const { return lastPrintedRow() + 1; }
    int spareLast() const { return spareFirst() + kPageRows - 1; }
    int modelRow() const { return spareLast() + 1; }
};

inline DetailGeometry geometryOf(const TableEntry& e)
{
    return {e.pages, e.extraRows()};
}

// Row heights in points.
namespace height {
inline constexpr double kTitle = 23.25;
inline constexpr double kHeaderSpace = 15.75;
inline constexpr double kHeading = 15;
inline constexpr double kTwoLineHeading = 26;
inline constexpr double kEarlierPage = 15.25;
inline constexpr double kLastPage = 14.5;
inline constexpr double kLastPageWithExtraRows = 13.5;
inline constexpr double kSpare = 14.5;
// The subtotal model row, and so every subtotal row that the subtotal command pastes.
inline constexpr double kSubtotal = 14.5;
} // namespace height

struct DetailOptions
{
    bool assetMarks = false; // IV1 counts the "√" marks of IV8:IV30000 (the three asset tables)
    bool partyLines = false; // rows 3–5 print the entity, the base date and the unit (no headers written)
};

// Lays the table out on an empty, unprotected sheet and protects it. Throws office::Error or
// std::invalid_argument when the entry cannot be laid out.
void buildDetailTable(office::calc::Workbook& wb, office::calc::Sheet& sheet, const TableEntry& entry,
                      const DetailOptions& options = {});

// Page setup of a printed table: A4, margins, headers and footers with the table number in the
// right header, centred. `landscape` for detail tables, portrait for the summary sheets.
void setTablePageSetup(office::calc::Sheet& sheet, std::string_view tableNo, bool landscape);

// Headers and footers of a sheet that prints its own entity, base date and unit lines (rows 3–5)
// and gets only its right footer from the program: the table number in the right header, above
// the title, and nothing else that could stand empty, contradict those lines or print over them.
void keepOwnPartyLines(office::calc::Sheet& sheet, std::string_view tableNo);

// The entity and base-date lines (A3, A4, from 参数) and the unit line (row 5 of the last column)
// of a table that prints them itself, with keepOwnPartyLines.
void writeOwnPartyLines(office::calc::Workbook& wb, office::calc::Sheet& sheet, const TableEntry& e,
                        int lastCol);

// A sheet that counts as one printed page: scaled to fit one page wide and one tall.
void fitToOnePage(office::calc::Sheet& sheet);

// The print scale at which the tallest table page (25 rows and a subtotal row of 15.25 points,
// below the title rows) fits one sheet of paper with a row to spare; the bottom margin is the
// smallest of the tables. Returns the zoom.
int fitTablePage(office::calc::Sheet& sheet, int lastCol);

// The zoom at which the columns A…lastCol fit the printable width: a column of w characters is
// counted at 10 pixels a character rather than the 8 of 宋体, since where another CJK font stands
// in for it (LibreOffice) its wider digits must not push the last column onto a page of its own.
int zoomForWidth(const office::calc::Sheet& sheet, int lastCol);

// The smallest print zoom of a table: wider tables get narrower columns and a smaller font.
inline constexpr int kMinTableZoom = 75;

} // namespace templates
