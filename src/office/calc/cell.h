#pragma once
// What one cell holds: a value or a formula (whose last result is kept in `value`), and a format.

#include "office/automation/variant.h"
#include "office/calc/style.h"

#include <memory>

namespace office::formula {
class Formula;
}

namespace office::calc {

// A parsed formula; its references are relative to the cell that holds it, so copies share it.
using FormulaPtr = std::shared_ptr<const office::formula::Formula>;

struct Cell
{
    Variant value; // the constant, or the cached result of `formula`
    FormulaPtr formula;
    StyleId style = kDefaultStyle;

    bool hasFormula() const { return formula != nullptr; }
    // A value or a formula; a cell that only carries a format has none.
    bool hasContent() const { return formula != nullptr || !value.isEmpty(); }
};

// Row and column properties. Absent optionals follow the sheet's defaults.
struct RowProps
{
    std::optional<double> height; // points; set = a custom height
    bool hidden = false;
    std::optional<StyleId> style; // the format of the whole row
    bool isDefault() const { return !height && !hidden && !style; }
    friend bool operator==(const RowProps&, const RowProps&) = default;
};

struct ColProps
{
    std::optional<double> width; // characters
    bool hidden = false;
    std::optional<StyleId> style;
    bool isDefault() const { return !width && !hidden && !style; }
    friend bool operator==(const ColProps&, const ColProps&) = default;
};

} // namespace office::calc
