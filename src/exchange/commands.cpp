#include "exchange/commands.h"

#include "exchange/form19.h"

namespace exchange {

void registerCommands(shell::CommandTable& table)
{
    table.add("ShowExportDialog", ShowExportDialog);
}

} // namespace exchange
