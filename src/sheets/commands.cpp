#include "sheets/commands.h"

#include "sheets/calc_commands.h"
#include "sheets/generators.h"
#include "sheets/survey_commands.h"
#include "sheets/survey_generators.h"

namespace sheets {

void registerCommands(shell::CommandTable& table)
{
    table.add("GenerateBuildingEstimateSheets", GenerateBuildingEstimateSheets);
    table.add("GenerateBuildingReplacementCostSheets", GenerateBuildingReplacementCostSheets);
    table.add("GenerateRealEstateIncomeSheets", GenerateRealEstateIncomeSheets);
    table.add("GenerateMachineryCostSheets", GenerateMachineryCostSheets);
    table.add("GenerateMachineryMarketSheets", GenerateMachineryMarketSheets);
    table.add("GenerateVehicleCostSheets", GenerateVehicleCostSheets);
    table.add("GenerateRealEstateCostSheets", GenerateRealEstateCostSheets);
    table.add("StartBuildingEstimate", StartBuildingEstimate);
    table.add("StartBuildingReplacementCost", StartBuildingReplacementCost);
    table.add("StartRealEstateCost", StartRealEstateCost);
    table.add("StartRealEstateIncome", StartRealEstateIncome);
    table.add("StartMachineryCost", StartMachineryCost);
    table.add("StartMachineryMarket", StartMachineryMarket);
    table.add("StartVehicleCost", StartVehicleCost);
    // The site-survey sheets; FWdcb, SBdcb and cldcb are the names the command class gives them.
    table.add("GenerateBuildingSurveySheets", GenerateBuildingSurveySheets);
    table.add("GenerateMachinerySurveySheets", GenerateMachinerySurveySheets);
    table.add("GenerateVehicleSurveySheets", GenerateVehicleSurveySheets);
    table.add("StartBuildingSurvey", StartBuildingSurvey);
    table.add("StartMachinerySurvey", StartMachinerySurvey);
    table.add("StartVehicleSurvey", StartVehicleSurvey);
    table.add("FWdcb", StartBuildingSurvey);
    table.add("SBdcb", StartMachinerySurvey);
    table.add("cldcb", StartVehicleSurvey);
}

} // namespace sheets
