#pragma once
// Rows of the active detail table, at the cursor row: the table is one list of 25·I rows cut into
// pages, so an inserted row pushes the rows below it down across page ends (the blank row at the
// end of the last page drops out; a page is added first when that row is in use), and a deleted
// row pulls them up (a blank row comes in at the end of the last page). A table with page
// subtotals returns to the 25-row layout first. The sheet ends protected with the password alone.

#include "shell/context.h"

namespace tables {

void InsertTableRow(shell::Context& cx);
void DeleteTableRow(shell::Context& cx);

} // namespace tables
