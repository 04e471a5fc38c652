#pragma once
// Structural edits: inserting and deleting whole rows and columns. Cells, row and column
// properties, merged areas, manual breaks, the print area and titles move with them, and every
// formula and name of the workbook is adjusted through the formula hooks. An edit that cannot be
// done whole (protection; non-blank cells pushed off the grid) fails before any change.
// Cost: the rows (or cells) that move and, with a formula engine that indexes crossings, the
// formulas whose references cross the edit line; a column edit adjusts every formula of the
// workbook. Never the grid.

#include "office/calc/workbook.h"

namespace office::calc {

// Inserts `count` blank rows before row `at`; they take the format and height of the row above.
void insertRows(Workbook& wb, Sheet& sheet, int at, int count);
void deleteRows(Workbook& wb, Sheet& sheet, int first, int count);
// Inserts `count` blank columns before column `at`; they take the format and width of the column
// on the left.
void insertColumns(Workbook& wb, Sheet& sheet, int at, int count);
void deleteColumns(Workbook& wb, Sheet& sheet, int first, int count);

// Where an area lands after an edit on its axis (a range spanning an insertion grows, one ending
// just before it does not; deleting shrinks it); nullopt when all of it is deleted.
std::optional<std::pair<int, int>> adjustSpan(int first, int last, const StructuralEdit& edit);
std::optional<Range> adjustRange(const Range& r, const StructuralEdit& edit);

} // namespace office::calc
