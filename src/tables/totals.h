#pragma once
// The writers of a detail table's system cells and totals, used by the page, row and subtotal
// commands. Both work on the active sheet and check nothing about it: the caller has made sure it
// is a paged detail table.

#include "shell/context.h"

namespace tables {

// R1 "=IF(Q1=TRUE,A1-2,A1-1)" (the last data row) and S1 "=IF(R1=TRUE,A1-2,A1-1)" (the row above
// the total row). A failure (a locked cell of a protected sheet) goes to the caller.
void WriteLastRowPointers(shell::Context& cx);

// In row `totalRow`, the cell of each summed column of M gets "=SUM(R[-n]C:R[-1]C)" over the K·I
// rows above (with "/2" while page subtotals are present, which sum each page once more) and is
// locked. A failed attach goes to the caller; every later failing step is skipped.
void WriteTotalFormulas(shell::Context& cx, long totalRow);

} // namespace tables
