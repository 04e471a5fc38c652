#include "sheets/survey_commands.h"

#include "forms/constants.h"
#include "sheets/calc_commands.h"
#include "sheets/survey_dialog.h"

namespace sheets {

void StartBuildingSurvey(shell::Context& cx)
{
    if (prepareDetailTable(cx, kBuildings, kNotBuildings)) cx.ui().show<Form13>(forms::vbModeless, cx);
}

void StartMachinerySurvey(shell::Context& cx)
{
    if (prepareDetailTable(cx, kMachines, kNotMachines)) cx.ui().show<Form13>(forms::vbModeless, cx);
}

void StartVehicleSurvey(shell::Context& cx)
{
    if (prepareDetailTable(cx, kVehicles, kNotVehicles)) cx.ui().show<Form13>(forms::vbModeless, cx);
}

} // namespace sheets
