#pragma once
// Columns of the active detail table at the cursor: insert or delete whole columns right of the
// identity columns A to C, and set or fit the width of the selected columns (Form3). The column
// letters stored in "cs" are left as they are: Excel moves the cells and adjusts the formulas.

#include "shell/context.h"

namespace tables {

// 编辑 > 插入列: blank columns at the selection, formatted like the column to their left.
void InsertTableColumn(shell::Context& cx);
// 编辑 > 删除列: deletes the selection's columns.
void DeleteTableColumn(shell::Context& cx);
// Toolbar 调整列宽: opens Form3 on a paged table (or brings the open one forward).
void ShowColumnWidthDialog(shell::Context& cx);

} // namespace tables
