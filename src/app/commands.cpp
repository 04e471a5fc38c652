#include "app/commands.h"

#include "exchange/commands.h"
#include "letters/commands.h"
#include "reports/commands.h"
#include "sheets/commands.h"
#include "tables/commands.h"
#include "workbook/commands.h"

namespace app {

void registerSubsystemCommands(shell::CommandTable& table)
{
    workbook::registerCommands(table);
    tables::registerCommands(table);
    exchange::registerCommands(table);
    sheets::registerCommands(table);
    letters::registerCommands(table);
    reports::registerCommands(table);
}

} // namespace app
