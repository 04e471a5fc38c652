#pragma once
// The seven calculation-form generators. Each takes no argument but the context, runs when its
// selection dialog has written the generation marks, and stacks one filled form per marked asset on
// the output sheet of a new workbook (stacking.h).

#include "sheets/member.h"
#include "shell/context.h"

namespace sheets {

void GenerateBuildingEstimateSheets(shell::Context& cx);        // 新概算表
void GenerateBuildingReplacementCostSheets(shell::Context& cx); // 建筑物测算表
void GenerateRealEstateIncomeSheets(shell::Context& cx);        // 收益法测算表
void GenerateMachineryCostSheets(shell::Context& cx);           // 设备评估测算表
void GenerateMachineryMarketSheets(shell::Context& cx);         // 设备市场比较法
void GenerateVehicleCostSheets(shell::Context& cx);             // 交通
void GenerateRealEstateCostSheets(shell::Context& cx);          // 房地产成本法

// The members, for the tests and the benchmark.
const Member& buildingEstimateMember();
const Member& buildingReplacementCostMember();
const Member& realEstateIncomeMember();
const Member& machineryCostMember();
const Member& machineryMarketMember();
const Member& vehicleCostMember();
const Member& realEstateCostMember();

} // namespace sheets
