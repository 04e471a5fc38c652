#include "program_commands.h"

#include "exchange/commands.h"
#include "fieldtool/form1.h"
#include "letters/commands.h"
#include "reports/commands.h"
#include "sheets/commands.h"
#include "tables/commands.h"
#include "workbook/commands.h"

namespace scenario {

void registerProgramCommands(shell::CommandTable& table)
{
    workbook::registerCommands(table);
    tables::registerCommands(table);
    exchange::registerCommands(table);
    sheets::registerCommands(table);
    letters::registerCommands(table);
    reports::registerCommands(table);
}

void registerToolCommands(shell::CommandTable& table)
{
    table.add("范稿", [](shell::Context& cx) { fieldtool::ShowForm1(cx, [](const std::string&) {}); });
}

} // namespace scenario
