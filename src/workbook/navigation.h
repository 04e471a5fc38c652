#pragma once
// Moving between "参数" and the tables.

#include "shell/context.h"

namespace workbook {

// The quick jump: on "参数" opens the table of the cursor row when it is in use; on any other
// sheet goes back to "参数". Every failing step is skipped.
void SwitchTable(shell::Context& cx);

// Makes "参数" the active sheet of a project workbook; changes no protection, shows nothing.
void GoToParamSheet(shell::Context& cx);

} // namespace workbook
