#include "tables/commands.h"

#include "tables/default_format.h"
#include "tables/quick_appraisal.h"

namespace tables {

void registerCommands(shell::CommandTable& table)
{
    table.add("StartQuickAppraisal", StartQuickAppraisal);
    table.add("ApplyDefaultFormat", ApplyDefaultFormat);
}

} // namespace tables
