#include "sheets/commands.h"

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
}

} // namespace sheets
