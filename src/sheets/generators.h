#pragma once
// The seven calculation-form generators. Each takes no argument but the context, runs when its
// selection dialog has written the generation marks, and stacks one filled form per marked asset on
// the output sheet of a new workbook (stacking.h). A generator is its member and nothing more.

#include "sheets/member.h"
#include "sheets/stacking.h"

namespace sheets {

// By the template sheet each fills.
const Member& buildingEstimateMember();        // 新概算表
const Member& buildingReplacementCostMember(); // 建筑物测算表
const Member& realEstateIncomeMember();        // 收益法测算表
const Member& machineryCostMember();           // 设备评估测算表
const Member& machineryMarketMember();         // 设备市场比较法
const Member& vehicleCostMember();             // 交通
const Member& realEstateCostMember();          // 房地产成本法

inline constexpr auto GenerateBuildingEstimateSheets = StackFormsOf<buildingEstimateMember>;
inline constexpr auto GenerateBuildingReplacementCostSheets = StackFormsOf<buildingReplacementCostMember>;
inline constexpr auto GenerateRealEstateIncomeSheets = StackFormsOf<realEstateIncomeMember>;
inline constexpr auto GenerateMachineryCostSheets = StackFormsOf<machineryCostMember>;
inline constexpr auto GenerateMachineryMarketSheets = StackFormsOf<machineryMarketMember>;
inline constexpr auto GenerateVehicleCostSheets = StackFormsOf<vehicleCostMember>;
inline constexpr auto GenerateRealEstateCostSheets = StackFormsOf<realEstateCostMember>;

} // namespace sheets
