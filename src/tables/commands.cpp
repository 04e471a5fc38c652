#include "tables/commands.h"

namespace tables {

void registerCommands(shell::CommandTable& table)
{
    (void)table;
}

} // namespace tables
