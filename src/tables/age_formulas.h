#pragma once
// Formulas that Excel keeps up to date in a column of the active detail table: the age of an entry
// counted to the appraisal base date (参数!H6), and the newness rate of an asset by the age-life
// method. The column comes from the table's settings (AV, AQ).

#include "shell/context.h"

#include <string_view>

namespace tables {

// 编辑 > 生成账龄: the age formula in the aging column of every used row (a value in A, B or C).
void WriteAgingFormulas(shell::Context& cx);
// 计算调查分析 > 年限成新率: the newness-rate formula of the sheet's variant in the newness column,
// from row 8 down to the first unused row; a table that takes none gets the notice.
void WriteNewnessRateFormulas(shell::Context& cx);

// Shown by WriteNewnessRateFormulas on a table that takes no newness-rate formula.
extern const std::string_view kNewnessNotice;

} // namespace tables
