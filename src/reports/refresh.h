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
// The same test on one workbook. A missing sheet "bg" refuses; a sheet "cs" or a cell of it that
// cannot be read throws.
bool isRefreshableProject(const office::xl::Workbook& wb);

// The binding of the new-document refreshes: the instance's selection, active document and
// window, "bg" of the workbook active at each read.
Binding applicationBinding(shell::Context& cx, const office::wd::Application& word);

inline constexpr const char* kRefusal = "当前表不是标准的项目表。无法刷新报告！";
inline constexpr const char* kReportRefreshed = "评估报告刷新完毕！请及时进行保存。";
inline constexpr const char* kDescriptionRefreshed = "评估说明刷新完毕！请及时进行保存。";

} // namespace reports
