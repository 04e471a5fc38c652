#pragma once
// The letters and account commands in the program's command table, by procedure name.

#include "shell/commands.h"

namespace letters {

void registerCommands(shell::CommandTable& table);

} // namespace letters
