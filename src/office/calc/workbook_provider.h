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
    std::optional<fx::Area> findName(fx::SheetId from, std::string_view name, const fx::CellAddress& at) override;
    std::optional<Variant> nameValue(fx::SheetId from, std::string_view name, const fx::CellAddress& at) override;
    std::vector<fx::Area> namePrecedents(fx::SheetId from, std::string_view name,
                                         const fx::CellAddress& at) override;
    double now() override;
    bool holdsSubtotal(const fx::CellAddress& cell) override;
    bool rowHidden(fx::SheetId sheet, int row) override;
    bool rowFiltered(fx::SheetId sheet, int row) override;

  private:
    // The name's formula, evaluated at `at` on the sheet `from`: `use(formula, position)`; nullopt
    // when there is no such name, or when it is being evaluated already (a name defined by itself).
    template <class F> auto withName(fx::SheetId from, std::string_view name, const fx::CellAddress& at, F&& use)
        -> std::optional<decltype(use(std::declval<const fx::Formula&>(), at))>;
    FormulaEngine::State& s_;
    std::vector<const DefinedName*> namesOpen_;
};

} // namespace office::calc
