#pragma once
// The refresh of the report or description already open in the word processor. The workbook
// active in the spreadsheet application and the document active in the word processor are fixed
// by name at the start; every read of sheet "bg" and every step in the document goes to them by
// name, whatever the user activates meanwhile. The fields of the main text are updated first, so
// that a placeholder held in a TITLE field shows its placeholder again and is found although an
// earlier refresh replaced it by its value. Nothing is saved.

#include "shell/context.h"

namespace reports {

// The open report: placeholders, table 1, the page header at "index_16". A failing step is skipped;
// a workbook that is not a refreshable project is refused; without an open document nothing is
// done and nothing is said.
void shuxinhuodongwendang(shell::Context& cx);
// The open description: placeholders and the page header at "index_4", no table. Up to the
// preparation of the document the first failure goes to the caller (no sheet "cs", no workbook,
// no document, a gate cell that is an error value); a workbook that is not a refreshable project is
// refused.
void shuxinhuodongshuoming(shell::Context& cx);

} // namespace reports
