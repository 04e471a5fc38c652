#pragma once
// The steps every structural edit shares, for structure.cpp and clipboard.cpp: check, plan the
// adjusted formulas (the only step that calls out, done before any change), then move everything.

#include "office/calc/workbook.h"

#include <vector>

namespace office::calc {

struct EditPlan
{
    struct Formula
    {
        SheetId sheet;
        CellPos pos; // where the cell is after the edit
        FormulaPtr formula;
    };
    struct Name
    {
        std::size_t index;
        FormulaPtr formula;
    };
    StructuralEdit edit;
    std::vector<Formula> formulas;
    std::vector<Name> names;
    // Inserted columns: the format their cells take from the cells left of them where it differs
    // from this one (the columns' own); none: they stay blank.
    std::optional<StyleId> formatFromLeft;
};

// Protection and room on the grid; throws office::Error.
void checkStructuralEdit(const Workbook& wb, const Sheet& sheet, const StructuralEdit& edit);
EditPlan planStructuralEdit(const Workbook& wb, const StructuralEdit& edit);
// Moves storage, merges, breaks and print settings, then writes the planned formulas.
void applyStructuralEdit(Workbook& wb, Sheet& sheet, const EditPlan& plan);

} // namespace office::calc
