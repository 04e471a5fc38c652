#pragma once
// 编辑 > 默认格式: the body of the active detail table takes the look of its first data row and
// a grid of thin borders; values stay as they are.

#include "shell/context.h"

namespace tables {

// Columns A to the table's last column, rows 9 to 8 + 25 × pages: row 8's font, number format
// and alignment, shrink to fit, unlocked; A8 to the last column of that row gets thin borders all
// round and inside and no diagonals. Silent on every refusal.
void ApplyDefaultFormat(shell::Context& cx);

} // namespace tables
