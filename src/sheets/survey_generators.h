#pragma once
// The three site-survey generators: one printed form per marked building, machine or vehicle,
// stacked on the output sheet of a new workbook made from "勘察计算.xlt" (stacking.h). The forms
// are filled in by hand in the field; they hold no formulas. A generator is its member and nothing
// more.

#include "sheets/member.h"
#include "sheets/stacking.h"

namespace sheets {

const Member& buildingSurveyMember();  // 房屋现勘表
const Member& machinerySurveyMember(); // 设备调查表
const Member& vehicleSurveyMember();   // 车辆调查表

inline constexpr auto GenerateBuildingSurveySheets = StackFormsOf<buildingSurveyMember>;
inline constexpr auto GenerateMachinerySurveySheets = StackFormsOf<machinerySurveyMember>;
inline constexpr auto GenerateVehicleSurveySheets = StackFormsOf<vehicleSurveyMember>;

} // namespace sheets
