#include "sheets/dialogs.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"
#include "sheets/generators.h"

#include <string>

namespace sheets {

void Form8::Generate()
{
    GenerateRealEstateIncomeSheets(cx_);
}

void Form9::Generate()
{
    // The variant the building command wrote last, read as text: the stored numbers 1 and 2 match.
    const std::string variant = office::valueOr(
        [&] { return office::vb::CStr(cx_.excelApp().ActiveSheet().Range("D1").Value()); }, std::string());
    if (variant == "1")
        GenerateRealEstateCostSheets(cx_);
    else if (variant == "2")
        GenerateBuildingEstimateSheets(cx_);
    else
        GenerateBuildingReplacementCostSheets(cx_);
}

void Form10::Generate()
{
    GenerateMachineryCostSheets(cx_);
}

void Form11::Generate()
{
    GenerateMachineryMarketSheets(cx_);
}

void Form12::Generate()
{
    GenerateVehicleCostSheets(cx_);
}

} // namespace sheets
