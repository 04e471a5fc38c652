#pragma once
// The commands of every subsystem under their procedure names: the main program's menu, toolbar
// and hotkeys reach them through this table, and the scenario runner runs the same one.

#include "shell/commands.h"

namespace app {

void registerSubsystemCommands(shell::CommandTable& table);

} // namespace app
