#pragma once
// The print wizard (打印) with its three preparation steps, and the header/footer fix for the
// spreadsheet versions that misplace headers and footers.

#include "shell/commands.h"
#include "shell/context.h"

namespace tables {

// The command behind 打印.
void RunPrintWizard(shell::Context& cx);
// The same with what step two runs on a Yes in place of AddAllPageSubtotals.
void RunPrintWizard(shell::Context& cx, const shell::Command& addAllPageSubtotals);

// Step two: asks, and on a Yes adds the page subtotals and selects 参数.
void AskAddAllSubtotals(shell::Context& cx, const shell::Command& addAllPageSubtotals);
// Step three: asks, and on a Yes rewrites every header and footer.
void AskRefreshHeadersFooters(shell::Context& cx);

// The command behind 检测EXCEL版本: the header/footer fix without the wizard.
void FixHeaderFooterForExcelVersion(shell::Context& cx);

} // namespace tables
