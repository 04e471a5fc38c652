#pragma once
// The five asset selection dialogs of the calculation forms, one design (SelectionDialog) with
// their names, captions and generators.

#include "sheets/generators.h"
#include "sheets/selection_dialog.h"

namespace sheets {

// The building form that D1 of the active sheet names: "1" the real-estate cost approach, "2" the
// building estimate, anything else the replacement cost.
void GenerateChosenBuildingSheets(shell::Context& cx);

struct CalculationDialogData
{
    const char* name;
    const char* caption;
    SelectionDialog::Generator generate;
};

// Each dialog a class of its own: the Ui keeps one open instance per class.
template <const CalculationDialogData& data> class CalculationDialog : public SelectionDialog
{
  public:
    explicit CalculationDialog(shell::Context& cx)
        : SelectionDialog(data.name, data.caption, cx, data.generate)
    {
    }
};

inline constexpr CalculationDialogData kForm8{"Form8", "房屋收益法", GenerateRealEstateIncomeSheets};
inline constexpr CalculationDialogData kForm9{"Form9", "房屋成本法", GenerateChosenBuildingSheets};
inline constexpr CalculationDialogData kForm10{"Form10", "设备-成本法", GenerateMachineryCostSheets};
inline constexpr CalculationDialogData kForm11{"Form11", "设备-市场法", GenerateMachineryMarketSheets};
inline constexpr CalculationDialogData kForm12{"Form12", "车辆-成本法", GenerateVehicleCostSheets};

using Form8 = CalculationDialog<kForm8>;   // the real-estate income forms
using Form9 = CalculationDialog<kForm9>;   // the building form D1 names
using Form10 = CalculationDialog<kForm10>; // the machinery cost forms
using Form11 = CalculationDialog<kForm11>; // the machinery market-comparison forms
using Form12 = CalculationDialog<kForm12>; // the vehicle cost forms

} // namespace sheets
