#include "workbook/commands.h"

#include "workbook/navigation.h"
#include "workbook/protection_wizards.h"

namespace workbook {

void registerCommands(shell::CommandTable& table)
{
    table.add("SwitchTable", SwitchTable);
    table.add("GoToParamSheet", GoToParamSheet);
    table.add("RunSheetProtectionWizard", RunSheetProtectionWizard);
    table.add("RunWorkbookProtectionWizard", RunWorkbookProtectionWizard);
}

} // namespace workbook
