#pragma once
// Commands the scenario command-line tool adds to the main program's (app/commands.h).

#include "shell/commands.h"

namespace scenario {

// The start of the report-template tool as the command "范稿": its dialog in the runner's office
// (its help button opens nothing).
void registerToolCommands(shell::CommandTable& table);

} // namespace scenario
