#include "sheets/commands.h"

#include "sheets/calc_commands.h"
#include "sheets/generators.h"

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
}

} // namespace sheets
