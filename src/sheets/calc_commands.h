#pragma once
// The seven commands of 计算调查分析 > 生成计算表: each checks the project and the active sheet, takes
// the page subtotals out of the detail table, records for the building cost approaches which form
// is wanted (D1 of "房屋建筑物": 2 the estimate, empty the replacement cost, 1 the real-estate cost
// approach) and shows the table's selection dialog, modeless. The dialog's 确定 makes the forms.

#include "shell/context.h"

namespace sheets {

void StartBuildingEstimate(shell::Context& cx);        // Form9, D1 = 2
void StartBuildingReplacementCost(shell::Context& cx); // Form9, D1 empty
void StartRealEstateCost(shell::Context& cx);          // Form9, D1 = 1
void StartRealEstateIncome(shell::Context& cx);        // Form8
void StartMachineryCost(shell::Context& cx);           // Form10
void StartMachineryMarket(shell::Context& cx);         // Form11
void StartVehicleCost(shell::Context& cx);             // Form12

} // namespace sheets
