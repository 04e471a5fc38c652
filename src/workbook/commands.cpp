#include "workbook/commands.h"

#include "workbook/consolidation.h"
#include "workbook/navigation.h"
#include "workbook/openers.h"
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
    table.add("NewProjectWorkbook", [](shell::Context& cx) { NewProjectWorkbook(cx); });
    table.add("NewMarketApproachWorkbook", NewMarketApproachWorkbook);
    table.add("NewIncomeApproachWorkbook", NewIncomeApproachWorkbook);
    table.add("NewDeclarationWorkbook", NewDeclarationWorkbook);
    table.add("NewChecklistWorkbook", NewChecklistWorkbook);
    table.add("NewSurveyCalcWorkbook", NewSurveyCalcWorkbook);
    table.add("NewRealEstateCostWorkbook", NewRealEstateCostWorkbook);
    table.add("OpenExistingWorkbook", OpenExistingWorkbook);
    // The dialog is looked up when the command runs, so whoever provides it may register later.
    table.add("StartConsolidation", [&table](shell::Context& cx) {
        StartConsolidation(cx, [&table](shell::Context& c) {
            if (table.contains(kShowConsolidationDialog)) table.run(kShowConsolidationDialog, c);
        });
    });
}

} // namespace workbook
