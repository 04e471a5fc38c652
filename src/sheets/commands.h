#pragma once
// The calculation-sheet procedures in the command table.

#include "shell/commands.h"

namespace sheets {

void registerCommands(shell::CommandTable& table);

} // namespace sheets
