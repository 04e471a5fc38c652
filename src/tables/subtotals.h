#pragma once
// Page subtotals: the 26-row layout (each page closed by a "小      计" row) and back to 25 rows.
// RemovePageSubtotals is also what every command that reads or moves a table's rows calls first;
// it may be called on any active sheet and is a silent no-op when there is nothing to remove.
// Re-read K afterwards: in an income- or market-approach project, or with A1 below 33, the
// subtotals stay.

#include "shell/context.h"

namespace tables {

void AddPageSubtotals(shell::Context& cx);
void RemovePageSubtotals(shell::Context& cx);
void AddAllPageSubtotals(shell::Context& cx);
void RemoveAllPageSubtotals(shell::Context& cx);

} // namespace tables
