#pragma once
// Which tables a project uses: 参数!F r "√", the name in 参数!B r red, and the table's sheet
// shown; not in use: F empty, the name black, the sheet hidden.

#include "shell/context.h"

namespace workbook {

// Menu command: refuses a non-project or letters workbook, otherwise opens Form1 (or brings the
// open one forward).
void ChooseDetailTables(shell::Context& cx);

// Ctrl+D on "参数": switches the table of the cursor row between in use and not in use.
void ToggleTableVisibility(shell::Context& cx);

// Puts every listed table of the active workbook in use. Leaves "参数" and the workbook structure
// unprotected for the caller, who protects them when its own work is done.
void ShowAllTables(shell::Context& cx);

} // namespace workbook
