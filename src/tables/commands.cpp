#include "tables/commands.h"

#include "tables/contents.h"
#include "tables/headers_footers.h"
#include "tables/print_wizard.h"

namespace tables {

void registerCommands(shell::CommandTable& table)
{
    table.add("UpdateHeadersFooters", UpdateHeadersFooters);
    table.add("BuildContentsSheet", BuildContentsSheet);
    // Step two of the wizard runs AddAllPageSubtotals by its name in this same table, which
    // outlives every command run through it.
    table.add("RunPrintWizard", [&table](shell::Context& cx) {
        RunPrintWizard(cx, [&table](shell::Context& c) { table.run("AddAllPageSubtotals", c); });
    });
    table.add("FixHeaderFooterForExcelVersion", FixHeaderFooterForExcelVersion);
}

} // namespace tables
