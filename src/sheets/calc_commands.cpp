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

namespace {

constexpr std::string_view kBuildings = "房屋建筑物";
constexpr std::string_view kMachines = "机器设备";
constexpr std::string_view kVehicles = "车辆";
constexpr const char* kNotBuildings = "当前表不是房屋建筑物表！请进入房屋建筑物表在执行本功能。";
constexpr const char* kNotMachines = "当前表不是机器设备表！请进入机器设备表在执行本功能。";
constexpr const char* kNotVehicles = "当前表不是车辆表！请进入车辆表在执行本功能。";

// The gates and the preparation every command shares; false when the command ends there.
bool prepare(shell::Context& cx, std::string_view table, const char* refusal,
             std::optional<std::string_view> variant = std::nullopt)
{
    if (!skip([&] { cx.attachExcel(); })) return false; // no office running: silently
    const auto app = cx.excelApp();
    if (holds([&] { return !workbook::isProjectWorkbook(app); })) return false;
    if (holds([&] {
            return workbook::hasKind(app, workbook::WorkbookKind::IncomeApproach) ||
                   workbook::hasKind(app, workbook::WorkbookKind::MarketApproach);
        }))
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

} // namespace

void StartBuildingEstimate(shell::Context& cx)
{
    if (prepare(cx, kBuildings, kNotBuildings, "2")) cx.ui().show<Form9>(forms::vbModeless, cx);
}

void StartBuildingReplacementCost(shell::Context& cx)
{
    if (prepare(cx, kBuildings, kNotBuildings, "")) cx.ui().show<Form9>(forms::vbModeless, cx);
}

void StartRealEstateCost(shell::Context& cx)
{
    if (prepare(cx, kBuildings, kNotBuildings, "1")) cx.ui().show<Form9>(forms::vbModeless, cx);
}

void StartRealEstateIncome(shell::Context& cx)
{
    if (prepare(cx, kBuildings, kNotBuildings)) cx.ui().show<Form8>(forms::vbModeless, cx);
}

void StartMachineryCost(shell::Context& cx)
{
    if (prepare(cx, kMachines, kNotMachines)) cx.ui().show<Form10>(forms::vbModeless, cx);
}

void StartMachineryMarket(shell::Context& cx)
{
    if (prepare(cx, kMachines, kNotMachines)) cx.ui().show<Form11>(forms::vbModeless, cx);
}

void StartVehicleCost(shell::Context& cx)
{
    if (prepare(cx, kVehicles, kNotVehicles)) cx.ui().show<Form12>(forms::vbModeless, cx);
}

} // namespace sheets
