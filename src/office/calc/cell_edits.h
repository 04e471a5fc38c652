#pragma once
// The checked edits of cells: writing values and formulas, clearing, formatting, borders, the
// Locked flag, merging, row heights and column widths. Each checks the sheet's protection (and
// whatever else can refuse it) for the whole area first: it either happens whole or throws
// office::Error and changes nothing.

#include "office/automation/variant.h"
#include "office/calc/workbook.h"

#include <functional>

namespace office::calc {

// Edits that give every cell of a bounded area a cell of its own (a value written to each, a format
// on a block that is neither whole rows nor whole columns) refuse areas larger than this, rather
// than exhaust memory; emptying and whole rows or columns have no limit.
inline constexpr std::size_t kMaxCellsPerEdit = std::size_t{1} << 22;

// Writes one value to every cell of `area`. A string is read as typed (typed_entry.h), "=…" in the
// given notation; Empty or Null empties the cells; a Date becomes a serial with a date format on a
// General cell. A cell inside a merged area writes to the area's top-left cell.
void writeValue(Workbook& wb, Sheet& sheet, const Range& area, const Variant& value,
                Notation notation = Notation::A1);
// How a string written to a cell is read: as typed, or kept as the text it is (pasting values).
enum class Reading { AsTyped, AsIs };
// Writes a block (what Range.Value = array does): element (i, j) to the cell (i, j) of `area`; a
// larger block is cut, a block of one row or column repeats over the area, and cells beyond a
// larger block's end get #N/A. Formulas are all parsed before anything is written.
void writeValues(Workbook& wb, Sheet& sheet, const Range& area, const Array& values,
                 Reading reading = Reading::AsTyped);
// Whether editing the cell shows its text behind an apostrophe, so that entering it unchanged keeps
// it: the cell carries the apostrophe's mark, or it holds a text that, entered again into it, would
// become something else ("001" or "1-2" that a program wrote into a General cell).
bool editsBehindApostrophe(const Workbook& wb, const Sheet& sheet, CellPos p);
// Removes values and formulas, keeps formats. Refuses to clear part of a merged area.
void clearContents(Workbook& wb, Sheet& sheet, const Range& area);

// Changes the format of every cell of the area (whole rows or columns set the row's or column's
// format). Needs formatting rights on a protected sheet.
void formatCells(Workbook& wb, Sheet& sheet, const Range& area, const std::function<void(Style&)>& change);
// Borders(index) of a range: 7–10 are the area's outer edges, 11 and 12 the lines between its
// cells, 5 and 6 the diagonals of each cell. A line is kept on one side of an edge: setting it
// removes the neighbour's opposite line, and borderAt reads either side.
void setBorder(Workbook& wb, Sheet& sheet, const Range& area, int index, const BorderLine& line);
BorderLine borderAt(const Workbook& wb, const Sheet& sheet, CellPos p, Edge edge);

// The Locked and FormulaHidden flags: never on a protected sheet.
void setLocked(Workbook& wb, Sheet& sheet, const Range& area, bool locked);
void setFormulaHidden(Workbook& wb, Sheet& sheet, const Range& area, bool hidden);

// Merging keeps the top-left value and empties the other cells; merged areas inside are absorbed,
// one cut by the area refuses. Unmerging removes every merged area the area touches.
void merge(Workbook& wb, Sheet& sheet, const Range& area);
void unmerge(Workbook& wb, Sheet& sheet, const Range& area);

// Heights in points (0 … 409; 0 hides, a height unhides), widths in characters (0 … 255; 0
// hides). The whole sheet's rows or columns set the default instead.
void setRowHeight(Workbook& wb, Sheet& sheet, int first, int last, double height);
void setRowsHidden(Workbook& wb, Sheet& sheet, int first, int last, bool hidden);
void setColumnWidth(Workbook& wb, Sheet& sheet, int first, int last, double width);
void setColumnsHidden(Workbook& wb, Sheet& sheet, int first, int last, bool hidden);

} // namespace office::calc
