#pragma once
// The builders of the calculation forms, one per template sheet, and what they share.

#include "templates/calc_form_writer.h"

#include <utility>
#include <vector>

namespace templates {

// The row heights and column widths a form is drawn for: the generator gives its output sheet the
// same ones, since neither comes with a paste.
struct FormGeometry
{
    double uniformHeight = 0;
    std::vector<double> widths; // from column A
    int rows = 0;
    std::vector<std::pair<int, double>> heights; // form rows that differ from the uniform height
};

void setFormGeometry(SheetWriter& w, const FormGeometry& g);

void buildBuildingEstimateForm(calc::Workbook& wb, calc::Sheet& sheet);        // 新概算表
void buildBuildingReplacementCostForm(calc::Workbook& wb, calc::Sheet& sheet); // 建筑物测算表
void buildRealEstateIncomeForm(calc::Workbook& wb, calc::Sheet& sheet);        // 收益法测算表
void buildMachineryCostForm(calc::Workbook& wb, calc::Sheet& sheet);           // 设备评估测算表
void buildMachineryMarketForm(calc::Workbook& wb, calc::Sheet& sheet);         // 设备市场比较法
void buildVehicleCostForm(calc::Workbook& wb, calc::Sheet& sheet);             // 交通
void buildRealEstateCostForm(calc::Workbook& wb, calc::Sheet& sheet);          // 房地产成本法
void buildBuildingSurveyForm(calc::Workbook& wb, calc::Sheet& sheet);          // 房屋现勘表
void buildMachinerySurveyForm(calc::Workbook& wb, calc::Sheet& sheet);         // 设备调查表
void buildVehicleSurveyForm(calc::Workbook& wb, calc::Sheet& sheet);           // 车辆调查表

} // namespace templates
