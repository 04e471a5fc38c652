#pragma once
// Quick appraisal: the appraised-value columns of the chosen detail tables take their book values,
// so that the appraiser only changes the cells where the appraisal differs from the books.
//
//     StartQuickAppraisal(cx);   // Form7 lists the offered tables; its OK marks them in 参数!AA
//                                // and runs PrefillMarkedTables

#include "shell/context.h"

namespace tables {

// 计算调查分析 > 快速评估: shows Form7 unless the workbook is no project or an income- or
// market-approach project (silently).
void StartQuickAppraisal(shell::Context& cx);

// Selects each table marked in 参数!AA9:AA89 and prefills it when it is a paged table. A table
// whose sheet cannot be selected is passed over.
void PrefillMarkedTables(shell::Context& cx);

// Rows 8 to R1 of the active sheet: each appraised cell takes the value of its book cell, under
// sheet protection, so locked targets keep their content. Page-subtotal rows are left alone.
void PrefillAppraisedValues(shell::Context& cx);

} // namespace tables
