#include "tables/commands.h"

#include "tables/custom_table.h"

namespace tables {

void registerCommands(shell::CommandTable& table)
{
    table.add("ShowCustomTableDialog", ShowCustomTableDialog);
}

} // namespace tables
