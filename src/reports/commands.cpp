#include "reports/commands.h"

#include "reports/refresh.h"

namespace reports {

void registerCommands(shell::CommandTable& table)
{
    table.add("RefreshNewReport", RefreshNewReport);
    table.add("RefreshNewDescription", RefreshNewDescription);
    table.add("RefreshBuildingReport", RefreshBuildingReport);
    table.add("NewReportDocument", NewReportDocument);
    table.add("NewDescriptionDocument", NewDescriptionDocument);
    table.add("NewAppraisalMattersDocument", NewAppraisalMattersDocument);
}

} // namespace reports
