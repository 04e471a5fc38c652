#pragma once
// The cells as formulas see them: the open workbooks of the engine (formula results brought up to
// date on the way, circular references answered with 0), other workbooks by full name, closed
// files through the values saved in them.

#include "office/calc/recalc_state.h"
#include "office/formula/cell_provider.h"

namespace office::calc {

class WorkbookProvider final : public office::formula::CellProvider
{
  public:
    explicit WorkbookProvider(FormulaEngine::State& s) : s_(s) {}

    Variant value(const fx::CellAddress& cell) override;
    std::optional<fx::Area> usedArea(fx::SheetId sheet) override;
    void forEachValue(const fx::Area& area, const Visitor& visit) override;
    std::optional<fx::SheetId> findSheet(fx::SheetId from, std::string_view name) override;
    std::optional<fx::SheetId> findExternalSheet(fx::SheetId from, std::string_view book,
                                                 std::string_view sheet) override;
    std::optional<fx::Area> findName(fx::SheetId from, std::string_view name) override;
    double now() override;
    bool holdsSubtotal(const fx::CellAddress& cell) override;
    bool rowHidden(fx::SheetId sheet, int row) override;

  private:
    FormulaEngine::State& s_;
};

} // namespace office::calc
