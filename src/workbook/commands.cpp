#include "workbook/commands.h"

#include "workbook/navigation.h"
#include "workbook/protection_wizards.h"
#include "workbook/visibility.h"

namespace workbook {

void registerCommands(shell::CommandTable& table)
{
    table.add("SwitchTable", SwitchTable);
    table.add("GoToParamSheet", GoToParamSheet);
    table.add("RunSheetProtectionWizard", RunSheetProtectionWizard);
    table.add("RunWorkbookProtectionWizard", RunWorkbookProtectionWizard);
    table.add("ChooseDetailTables", ChooseDetailTables);
    table.add(std::string(shell::kToggleTableVisibility), ToggleTableVisibility);
    table.add("ShowAllTables", ShowAllTables);
}

} // namespace workbook
