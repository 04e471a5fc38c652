#pragma once
// The report commands: a new report, description or buildings report made from its template and
// filled from sheet "bg" of the active project, and new documents from the templates.

#include "reports/placeholders.h"
#include "shell/context.h"

namespace reports {

void RefreshNewReport(shell::Context& cx);
void RefreshNewDescription(shell::Context& cx);
void RefreshBuildingReport(shell::Context& cx);

void NewReportDocument(shell::Context& cx);
void NewDescriptionDocument(shell::Context& cx);
void NewAppraisalMattersDocument(shell::Context& cx);

// The refresh's gate: the active workbook is a project or declaration workbook with a sheet "bg"
// (not a letters workbook, not a summary project). A test that cannot be made refuses.
bool refreshAllowed(const office::xl::Application& app);

// The binding of the new-document refreshes: the instance's selection, active document and
// window, "bg" of the workbook active at each read.
Binding applicationBinding(shell::Context& cx, const office::wd::Application& word);

inline constexpr const char* kRefusal = "当前表不是标准的项目表。无法刷新报告！";

} // namespace reports
