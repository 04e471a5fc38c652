#pragma once
// The check of a built (or loaded) project-kind template: the invariants the commands rely on,
// read from the workbook itself, not from the catalogue.
//  - "cs" has the marker, is hidden and protected; the structure is protected; "参数" is active;
//  - cs!B3 is the last row of the table list, cs!A3 counts the tables in use, S4 is 1;
//  - the list has no gap; cs!B and 参数!B agree and name existing sheets; F, visibility and the
//    font colour of B agree;
//  - every paged table (cs!J TRUE) keeps the page arithmetic: A1 the total row 8 + K·I, B1 = I,
//    total SUMs over K·I rows, print area ending at 8 + K·I + O, the spare page and model row
//    hidden right below, labels in A with B and C empty, no formula in A–D of body rows, body
//    cells open from A to AA and in L, totals locked, protection on;
//  - every letter in "cs" names a column inside its table.
// Formulas are read through a reader that gives their text and notation, so the check runs on
// the builder's text-kept formulas as well as on parsed ones printed back.

#include "office/calc/workbook.h"
#include "templates/formula_text.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace templates {

using FormulaReader =
    std::function<std::optional<FormulaText>(const office::calc::Sheet&, office::calc::CellPos)>;

// A reader for workbooks built with FormulaTextHooks.
FormulaReader textFormulaReader();

// One line per fault found ("机器设备: print area ends at row 34, expected 33"); empty when sound.
std::vector<std::string> checkProjectWorkbook(const office::calc::Workbook& wb,
                                              const FormulaReader& formulas);

} // namespace templates
