#pragma once
// The three site-survey generators: one printed form per marked building, machine or vehicle,
// stacked on the output sheet of a new workbook made from "勘察计算.xlt" (stacking.h). The forms
// are filled in by hand in the field; they hold no formulas.

#include "sheets/member.h"
#include "shell/context.h"

namespace sheets {

void GenerateBuildingSurveySheets(shell::Context& cx);  // 房屋现勘表
void GenerateMachinerySurveySheets(shell::Context& cx); // 设备调查表
void GenerateVehicleSurveySheets(shell::Context& cx);   // 车辆调查表

// The members, for the tests and the benchmark.
const Member& buildingSurveyMember();
const Member& machinerySurveyMember();
const Member& vehicleSurveyMember();

} // namespace sheets
