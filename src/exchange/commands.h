#pragma once
// The exchange commands in the program's command table, by procedure name.

#include "shell/commands.h"

namespace exchange {

void registerCommands(shell::CommandTable& table);

} // namespace exchange
