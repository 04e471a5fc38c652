#pragma once
// The program's commands as the scenario command-line tool runs them. Each subsystem adds its
// registration here as it lands, so that every command is reachable by its procedure name.

#include "shell/commands.h"

namespace scenario {

void registerProgramCommands(shell::CommandTable& table);

// The start of the report-template tool as the command "范稿": its dialog in the runner's office
// (its help button opens nothing).
void registerToolCommands(shell::CommandTable& table);

} // namespace scenario
