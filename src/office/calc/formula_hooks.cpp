/*
 * Default FormulaHooks behaviour, used when no formula layer is plugged in. parse refuses every
 * "=…" text, and the adjusters return null, so formulas and names keep their text.
 * formulasToAdjust answers nullopt and mayReach answers true, so no formula is ruled out. rebase
 * hands back the copied formula unchanged, the notifications do nothing, and now() reads the local
 * clock.
 */
#include "office/calc/formula_hooks.h"

#include "office/calc/errors.h"
#include "office/formula/cell_provider.h"

namespace office::calc {

std::optional<int> StructuralEdit::map(int index) const
{
    // Lines before the edit never move. On insert, `first` itself moves: inserting 2 at 5 maps 5
    // to 7 and 3 to 3.
    if (index < first) return index;
    if (insert) return index + count;
    // Deleting 2 at 5 drops 5 and 6 and maps 8 to 6.
    if (index < first + count) return std::nullopt;
    return index - count;
}

FormulaPtr FormulaHooks::parse(const Workbook&, SheetId, CellPos, std::string_view, Notation)
{
    // Every formula text is refused through fail(); nothing is returned.
    fail(why::NoFormulas);
}

FormulaPtr FormulaHooks::adjust(const Workbook&, const office::formula::Formula&, SheetId, CellPos, CellPos,
                                const StructuralEdit&)
{
    return nullptr;
}

std::optional<std::vector<std::pair<SheetId, CellPos>>> FormulaHooks::formulasToAdjust(const Workbook&,
                                                                                       const StructuralEdit&)
{
    return std::nullopt;
}

bool FormulaHooks::mayReach(const Workbook&, SheetId, SheetId)
{
    return true;
}

FormulaPtr FormulaHooks::adjustName(const Workbook&, const office::formula::Formula&, const StructuralEdit&)
{
    return nullptr;
}

FormulaPtr FormulaHooks::rebase(const FormulaPtr& formula, const PasteSource&, const Workbook&, SheetId,
                                CellPos)
{
    // Relative references do not move with the paste offset here.
    return formula;
}

void FormulaHooks::cellsChanged(Workbook&, SheetId, const Range&) {}
void FormulaHooks::structureChanged(Workbook&, const StructuralEdit&) {}
void FormulaHooks::sheetRenamed(Workbook&, SheetId, std::string_view) {}

void FormulaHooks::namesChanged(Workbook&) {}
void FormulaHooks::sheetRemoving(Workbook&, SheetId) {}
void FormulaHooks::sheetCopied(Workbook&, SheetId, SheetId) {}
void FormulaHooks::refresh(const Workbook&, SheetId, const Range&) {}
void FormulaHooks::workbookClosing(const Workbook&) {}

double FormulaHooks::now()
{
    // Same clock source as the TODAY fallback in the formula library.
    return formula::localNow();
}

} // namespace office::calc
