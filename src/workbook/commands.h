#pragma once
// The commands of the workbook core, under their procedure names.

#include "shell/commands.h"

namespace workbook {

void registerCommands(shell::CommandTable& table);

} // namespace workbook
