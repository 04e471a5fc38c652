#include "sheets/calc_commands.h"

#include "forms/constants.h"
#include "office/automation/failure.h"
#include "sheets/dialogs.h"
#include "tables/subtotals.h"
#include "workbook/project.h"
#include "workbook/protection.h"

#include <optional>
#include <string>
#include <string_view>

namespace sheets {

using office::holds;
using office::skip;

bool prepareDetailTable(shell::Context& cx, std::string_view table, const char* refusal,
                        std::optional<std::string_view> variant)
{
    if (!skip([&] { cx.attachExcel(); })) return false; // no office running: silently
    const auto app = cx.excelApp();
    if (holds([&] { return !workbook::isProjectWorkbook(app); })) return false;
    if (holds([&] { return workbook::isIncomeOrMarketProject(app); }))
        return false;
    if (holds([&] { return app.ActiveSheet().Name() != table; })) {
        cx.ui().msgBox(refusal, forms::vbInformation, std::string("提示"));
        return false;
    }
    skip([&] { tables::RemovePageSubtotals(cx); });
    if (variant) {
        office::xl::Worksheet buildings;
        skip([&] { buildings = app.ActiveWorkbook().Worksheets(std::string(kBuildings)); });
        skip([&] { workbook::unprotectSheet(buildings); });
        skip([&] { buildings.Range("D1").setFormula(std::string(*variant)); });
        skip([&] { workbook::protectSheet(buildings); });
    }
    return true;
}

void StartBuildingEstimate(shell::Context& cx)
{
    if (prepareDetailTable(cx, kBuildings, kNotBuildings, "2")) cx.ui().show<Form9>(forms::vbModeless, cx);
}

void StartBuildingReplacementCost(shell::Context& cx)
{
    if (prepareDetailTable(cx, kBuildings, kNotBuildings, "")) cx.ui().show<Form9>(forms::vbModeless, cx);
}

void StartRealEstateCost(shell::Context& cx)
{
    if (prepareDetailTable(cx, kBuildings, kNotBuildings, "1")) cx.ui().show<Form9>(forms::vbModeless, cx);
}

void StartRealEstateIncome(shell::Context& cx)
{
    if (prepareDetailTable(cx, kBuildings, kNotBuildings)) cx.ui().show<Form8>(forms::vbModeless, cx);
}

void StartMachineryCost(shell::Context& cx)
{
    if (prepareDetailTable(cx, kMachines, kNotMachines)) cx.ui().show<Form10>(forms::vbModeless, cx);
}

void StartMachineryMarket(shell::Context& cx)
{
    if (prepareDetailTable(cx, kMachines, kNotMachines)) cx.ui().show<Form11>(forms::vbModeless, cx);
}

void StartVehicleCost(shell::Context& cx)
{
    if (prepareDetailTable(cx, kVehicles, kNotVehicles)) cx.ui().show<Form12>(forms::vbModeless, cx);
}

} // namespace sheets
