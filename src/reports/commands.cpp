#include "reports/commands.h"

#include "reports/links.h"
#include "reports/open_refresh.h"
#include "reports/refresh.h"
#include "reports/refresh_wizards.h"

namespace reports {

void registerCommands(shell::CommandTable& table)
{
    table.add("RefreshNewReport", RefreshNewReport);
    table.add("RefreshNewDescription", RefreshNewDescription);
    table.add("RefreshBuildingReport", RefreshBuildingReport);
    table.add("shuxinhuodongwendang", shuxinhuodongwendang);
    table.add("shuxinhuodongshuoming", shuxinhuodongshuoming);
    table.add("ShowReportRefreshWizard", ShowReportRefreshWizard);
    table.add("ShowDescriptionRefreshWizard", ShowDescriptionRefreshWizard);
    table.add("NewReportDocument", NewReportDocument);
    table.add("NewDescriptionDocument", NewDescriptionDocument);
    table.add("NewAppraisalMattersDocument", NewAppraisalMattersDocument);
    // Reached by name only: no menu item, button or hotkey runs them.
    table.add("UpdateReportLinks", UpdateReportLinks);
    table.add("UpdateDescriptionLinks", UpdateDescriptionLinks);
    table.add("sxbg", UpdateReportLinks);
    table.add("sxsm", UpdateDescriptionLinks);
}

} // namespace reports
