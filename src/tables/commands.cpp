#include "tables/commands.h"

#include "tables/age_formulas.h"
#include "tables/columns.h"
#include "tables/contents.h"
#include "tables/custom_table.h"
#include "tables/default_format.h"
#include "tables/headers_footers.h"
#include "tables/numbering.h"
#include "tables/pages.h"
#include "tables/print_wizard.h"
#include "tables/quick_appraisal.h"
#include "tables/rows.h"
#include "tables/subtotals.h"

namespace tables {

void registerCommands(shell::CommandTable& table)
{
    table.add("InsertTableColumn", InsertTableColumn);
    table.add("DeleteTableColumn", DeleteTableColumn);
    table.add("ShowColumnWidthDialog", ShowColumnWidthDialog);
    table.add("FillSerialNumbers", FillSerialNumbers);
    table.add("ShowNumberingDialog", ShowNumberingDialog);
    table.add("WriteAgingFormulas", WriteAgingFormulas);
    table.add("WriteNewnessRateFormulas", WriteNewnessRateFormulas);
    table.add("AddPages", AddPages);
    table.add("DeletePages", DeletePages);
    table.add(std::string(shell::kInsertTableRow), InsertTableRow);
    table.add(std::string(shell::kDeleteTableRow), DeleteTableRow);
    table.add("AddPageSubtotals", AddPageSubtotals);
    table.add("RemovePageSubtotals", RemovePageSubtotals);
    table.add("AddAllPageSubtotals", AddAllPageSubtotals);
    table.add("RemoveAllPageSubtotals", RemoveAllPageSubtotals);
    table.add("UpdateHeadersFooters", UpdateHeadersFooters);
    table.add("BuildContentsSheet", BuildContentsSheet);
    table.add("RunPrintWizard", [](shell::Context& cx) { RunPrintWizard(cx); });
    table.add("FixHeaderFooterForExcelVersion", FixHeaderFooterForExcelVersion);
    table.add("StartQuickAppraisal", StartQuickAppraisal);
    table.add("ApplyDefaultFormat", ApplyDefaultFormat);
    table.add("ShowCustomTableDialog", ShowCustomTableDialog);
}

} // namespace tables
