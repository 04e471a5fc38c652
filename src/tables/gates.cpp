/*
 * Each test runs inside holds, so a workbook that cannot be read yields the refusing answer. The
 * table commands call these tests before acting and stop silently when one is true.
 */
#include "tables/gates.h"

#include "office/automation/failure.h"
#include "workbook/project.h"
#include "workbook/registry.h"

namespace tables {

using workbook::WorkbookKind;

bool notProjectOrLetters(const office::xl::Application& app)
{
    return office::holds(
        [&] { return !workbook::isProjectWorkbook(app) || workbook::hasKind(app, WorkbookKind::Letter); });
}

bool incomeOrMarketProject(const office::xl::Application& app)
{
    return office::holds([&] { return workbook::isIncomeOrMarketProject(app); });
}

bool notPagedTable(shell::Context& cx)
{
    return office::holds([&] { return workbook::refusedByNot(workbook::GetTableSetting(cx, "J")); });
}

} // namespace tables
