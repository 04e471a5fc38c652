#pragma once
// The three commands of 计算调查分析 > 导出勘查表: each checks the project and the active sheet as the
// calculation commands do, takes the page subtotals out of the detail table and shows the asset
// chooser "现场勘察表" (Form13), modeless; an open chooser comes to the front with its list.

#include "shell/context.h"

namespace sheets {

void StartBuildingSurvey(shell::Context& cx);  // 房屋现场勘察表
void StartMachinerySurvey(shell::Context& cx); // 设备现场勘察表
void StartVehicleSurvey(shell::Context& cx);   // 车辆现场勘察表

} // namespace sheets
