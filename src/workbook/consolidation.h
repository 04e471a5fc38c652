#pragma once
// 汇总(合并分支机构): consolidation happens in a summary workbook, the one open or a new one made
// from "汇总项目表.xlt", and goes on in the consolidation dialog Form6.

#include "shell/context.h"

#include <functional>
#include <string_view>

namespace workbook {

// Shows the consolidation dialog, modeless, for the active summary workbook. The dialog belongs to
// the data-exchange commands, which register it in the command table under this name; while no
// one has, StartConsolidation prepares the workbook and shows nothing.
inline constexpr std::string_view kShowConsolidationDialog = "ShowConsolidationDialog";
using ShowDialog = std::function<void(shell::Context&)>;

// In a summary workbook: selects "参数" and shows the dialog. Anywhere else (no workbook open
// included) asks whether to make a new summary workbook; Yes makes it from the template, or says
// that the template is missing. Each failing step is skipped.
void StartConsolidation(shell::Context& cx, const ShowDialog& showForm6);

} // namespace workbook
