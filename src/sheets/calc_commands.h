#pragma once
// The seven commands of 计算调查分析 > 生成计算表: each checks the project and the active sheet, takes
// the page subtotals out of the detail table, records for the building cost approaches which form
// is wanted (D1 of "房屋建筑物": 2 the estimate, empty the replacement cost, 1 the real-estate cost
// approach) and shows the table's selection dialog, modeless. The dialog's 确定 makes the forms.

#include "sheets/member.h"
#include "shell/context.h"

#include <optional>
#include <string_view>

namespace sheets {

inline constexpr const char* kNotBuildings = "当前表不是房屋建筑物表！请进入房屋建筑物表在执行本功能。";
inline constexpr const char* kNotMachines = "当前表不是机器设备表！请进入机器设备表在执行本功能。";
inline constexpr const char* kNotVehicles = "当前表不是车辆表！请进入车辆表在执行本功能。";

// The gates and the preparation the table commands share: silent unless the active workbook is a
// project that is neither an income- nor a market-approach one; the refusal when the active sheet
// is not `table`; then the page subtotals go and, given a variant, D1 of "房屋建筑物" records it.
// False when the command ends there.
bool prepareDetailTable(shell::Context& cx, std::string_view table, const char* refusal,
                        std::optional<std::string_view> variant = std::nullopt);

void StartBuildingEstimate(shell::Context& cx);        // Form9, D1 = 2
void StartBuildingReplacementCost(shell::Context& cx); // Form9, D1 empty
void StartRealEstateCost(shell::Context& cx);          // Form9, D1 = 1
void StartRealEstateIncome(shell::Context& cx);        // Form8
void StartMachineryCost(shell::Context& cx);           // Form10
void StartMachineryMarket(shell::Context& cx);         // Form11
void StartVehicleCost(shell::Context& cx);             // Form12

} // namespace sheets
