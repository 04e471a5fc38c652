#pragma once
// Formulas kept as the text they were written with, for building templates before the formula
// layer is joined to the engine. The builder writes every formula through the engine's checked
// cell writes; with these hooks the engine stores the text (and its notation) behind its formula
// pointer, and the template check reads it back. Once the engine runs with the formula layer, the
// same builder code gets parsed formulas; only the hooks passed to the workbook change.
//
// Only these hooks look behind the pointers they made: a workbook built with them must not be
// handed to other hooks.

#include "office/calc/formula_hooks.h"

#include <memory>
#include <optional>
#include <string>

namespace templates {

struct FormulaText
{
    std::string text; // with its "="
    office::calc::Notation notation = office::calc::Notation::A1;
};

class FormulaTextHooks : public office::calc::FormulaHooks
{
  public:
    office::calc::FormulaPtr parse(const office::calc::Workbook& wb, office::calc::SheetId sheet,
                                   office::calc::CellPos at, std::string_view text,
                                   office::calc::Notation notation) override;

    // The text of a formula these hooks made.
    static const FormulaText& textOf(const office::formula::Formula& formula);
};

// A workbook whose formulas are kept as text.
std::shared_ptr<FormulaTextHooks> makeFormulaTextHooks();

} // namespace templates
