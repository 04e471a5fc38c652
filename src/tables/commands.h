#pragma once
// The commands of the detail tables, under their procedure names.

#include "shell/commands.h"

namespace tables {

void registerCommands(shell::CommandTable& table);

} // namespace tables
