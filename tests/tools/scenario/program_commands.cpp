#include "program_commands.h"

namespace scenario {

void registerProgramCommands(shell::CommandTable& /*table*/)
{
    // No subsystem has registered its commands yet.
}

} // namespace scenario
