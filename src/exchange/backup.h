#pragma once
// 项目备份: the values of the active project in a new, unsaved workbook the user saves where they
// like: "参数"!B3:H91 and one sheet per table in use (headings and data rows). The backup also
// carries a hidden "cs" and the impairment inputs, so that a new project restores it through the
// import. A data cell that holds its column's template formula keeps the formula (the table's
// hidden spare page shows which), so that the restored table still calculates; other cells hold
// their values.

#include "shell/context.h"

namespace exchange {

void BackupProject(shell::Context& cx);

} // namespace exchange
