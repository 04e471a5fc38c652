#pragma once
// Sequence numbers in column A of the detail tables: one table at a time (the toolbar's 自动序号),
// or every table marked in 参数!AA through the chooser Form4 (编辑 > 填充序号).

#include "shell/context.h"

namespace tables {

// Numbers the used rows (a value in B, C or D) of the active paged table from row 8 to the row
// before the total row, 1, 2, 3, … across pages; page-subtotal rows keep their content. Any other
// row above the total row gets column A emptied.
void FillSerialNumbers(shell::Context& cx);
// Opens Form4, the chooser of the tables to number.
void ShowNumberingDialog(shell::Context& cx);
// Selects and numbers, in list order, every table whose row of "参数" carries the batch mark "√" in
// column AA. The first failure ends the run silently.
void NumberMarkedTables(shell::Context& cx);

} // namespace tables
