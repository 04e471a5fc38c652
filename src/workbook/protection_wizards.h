#pragma once
// The two commands that let the user lift or restore the program's protection: OK protects,
// Cancel lifts it and warns what must not be done while it is off.

#include "shell/context.h"

namespace workbook {

// The active sheet: protected with the four options, or unprotected.
void RunSheetProtectionWizard(shell::Context& cx);
// The structure of the active workbook.
void RunWorkbookProtectionWizard(shell::Context& cx);

} // namespace workbook
