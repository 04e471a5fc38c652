#pragma once
// The letters workbook and its counterparties: a new workbook with the guide, marking and
// numbering every named counterparty, and numbering the marked ones.

#include "shell/context.h"

namespace letters {

// Menu 新建询证函: a new letters workbook from "往来询证函.xlt", then the guide.
void NewLetterWorkbook(shell::Context& cx);
// Menu 全部选中: asks the start number, then marks and numbers every named counterparty.
void SelectAllCounterparties(shell::Context& cx);
// Marks "√" and numbers every row with a name from 函证信息!A3 on, clearing rows without one, until
// an empty row followed by 50 more. The first failure goes to the caller.
void MarkAndNumberCounterparties(shell::Context& cx);
// Menu 智能编号, and the generation's first step: consecutive numbers from A3 for the marked rows,
// until an empty row followed by 10 more. Does nothing while "cs"!H1 is not empty.
void NumberMarkedCounterparties(shell::Context& cx);

} // namespace letters
