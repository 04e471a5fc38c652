#pragma once
// The program's commands as the scenario command-line tool runs them. Each subsystem adds its
// registration here as it lands, so that every command is reachable by its procedure name.

#include "shell/commands.h"

namespace scenario {

void registerProgramCommands(shell::CommandTable& table);

} // namespace scenario
