#include "tables/commands.h"

#include "tables/age_formulas.h"
#include "tables/columns.h"
#include "tables/numbering.h"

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
}

} // namespace tables
