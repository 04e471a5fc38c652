#pragma once
// New workbooks from the templates of the program folder, the office's own open dialog, and the
// file test the consolidation uses. Opening a template makes a new, unsaved workbook based on it,
// which becomes the active workbook; the template file itself is never changed.

#include "shell/context.h"

#include <string>

namespace workbook {

// "评估项目表.xlt". The first failure ends it silently: without a running office, or when the
// template cannot be opened, nothing happens. Returns whether a new workbook was made, so that the
// callers that go on to fill it can stop when none was.
bool NewProjectWorkbook(shell::Context& cx);

// "市场法.xlt", "收益法.xlt", "苇舟申报表.xlt", "资料清单.xlt": each failing step is skipped. Without
// a running office the template opens in a new instance, which is then made visible.
void NewMarketApproachWorkbook(shell::Context& cx);
void NewIncomeApproachWorkbook(shell::Context& cx);
// Also runs the auto-open macros of the new declaration workbook.
void NewDeclarationWorkbook(shell::Context& cx);
void NewChecklistWorkbook(shell::Context& cx);

// "勘察计算.xlt" and "房地产成本法计算表.xlt" for the sheet generators: any failure goes to the
// caller, and no new workbook is active then.
void NewSurveyCalcWorkbook(shell::Context& cx);
void NewRealEstateCostWorkbook(shell::Context& cx);

// Toolbar 打开: makes the office visible and shows its open dialog; what the user opens there
// becomes the active workbook. Each failing step is skipped.
void OpenExistingWorkbook(shell::Context& cx);

// True when the path names a plain file: not a folder, not hidden. The file name may hold the
// wildcards * and ?, and then any matching plain file will do.
bool CheckFileExists(const std::string& path);

} // namespace workbook
