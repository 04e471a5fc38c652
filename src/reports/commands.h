#pragma once
// The report commands in the program's command table, by procedure name.

#include "shell/commands.h"

namespace reports {

void registerCommands(shell::CommandTable& table);

} // namespace reports
