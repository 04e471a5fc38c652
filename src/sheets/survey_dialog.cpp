#include "sheets/survey_dialog.h"

#include "office/automation/failure.h"
#include "sheets/survey_generators.h"

#include <string>

namespace sheets {

using office::skip;
using office::valueOr;

void Form13::Marked(const office::xl::Worksheet& sheet, const std::string& name, bool chosen)
{
    // Never the table being marked (protection and the generator would then act on another sheet),
    // nor the sheets every project needs.
    const std::string table = valueOr([&] { return sheet.Name(); }, std::string());
    if (name.empty() || name == table || name == "参数" || name == "cs" || name == "bg") return;
    // A name that is no sheet, or a workbook whose structure is protected: nothing changes.
    skip([&] { cx_.excelApp().ActiveWorkbook().Sheets(name).setVisible(chosen); });
}

void GenerateActiveTableSurveySheets(shell::Context& cx)
{
    const std::string table = valueOr([&] { return cx.excelApp().ActiveSheet().Name(); }, std::string());
    if (table == kVehicles)
        GenerateVehicleSurveySheets(cx);
    else if (table == kMachines)
        GenerateMachinerySurveySheets(cx);
    else if (table == kBuildings)
        GenerateBuildingSurveySheets(cx);
}

} // namespace sheets
