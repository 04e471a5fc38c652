#include "sheets/dialogs.h"

#include "office/automation/failure.h"
#include "office/automation/vb.h"

#include <string>

namespace sheets {

void GenerateChosenBuildingSheets(shell::Context& cx)
{
    // The variant the building command wrote last, read as text: the stored numbers 1 and 2 match.
    const std::string variant = office::valueOr(
        [&] { return office::vb::CStr(cx.excelApp().ActiveSheet().Range("D1").Value()); }, std::string());
    if (variant == "1")
        GenerateRealEstateCostSheets(cx);
    else if (variant == "2")
        GenerateBuildingEstimateSheets(cx);
    else
        GenerateBuildingReplacementCostSheets(cx);
}

} // namespace sheets
