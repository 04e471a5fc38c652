#include "exchange/commands.h"

#include "exchange/backup.h"
#include "exchange/consolidation.h"
#include "exchange/form19.h"
#include "exchange/form21.h"

namespace exchange {

void registerCommands(shell::CommandTable& table)
{
    table.add("ShowExportDialog", ShowExportDialog);
    table.add("ShowImportDialog", ShowImportDialog);
    table.add("ShowSecondImportDialog", ShowSecondImportDialog);
    table.add("BackupProject", BackupProject);
    table.add("ShowConsolidationDialog", ShowConsolidationDialog);
}

} // namespace exchange
