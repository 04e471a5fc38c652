#include "exchange/value_block.h"

#include "workbook/project.h"

#include <functional>

namespace exchange {

using office::Array;
using office::Variant;

namespace {

// What Value and Formula give for a block, also for a block of one cell, which gives its one value.
Array asBlock(const Variant& v)
{
    if (v.isArray()) return v.array();
    Array one(1, 1);
    one(1, 1) = v;
    return one;
}

bool isFormula(const Variant& text)
{
    return text.isString() && text.string().starts_with('=');
}

// `values` ready to be written back as they are, with the formula text of `formulas` in the cells
// where `same` says the source formula is the template's.
Variant keepingFormulas(const Variant& values, const Variant& formulas,
                        const std::function<bool(long r, long c)>& same)
{
    Array out = asBlock(workbook::asTheyAre(values));
    const Array text = asBlock(formulas);
    for (long r = 1; r <= out.rows(); ++r)
        for (long c = 1; c <= out.cols(); ++c) {
            const Variant& f = text(text.lowerRow() + r - 1, text.lowerCol() + c - 1);
            if (isFormula(f) && same(r, c)) out(out.lowerRow() + r - 1, out.lowerCol() + c - 1) = f;
        }
    return out;
}

} // namespace

Variant carriedBlock(const xl::Range& from, const xl::Range& to)
{
    const Variant formulas = from.Formula();
    const Array source = asBlock(formulas);
    const Array target = asBlock(to.Formula());
    return keepingFormulas(from.Value(), formulas, [&](long r, long c) {
        return r <= target.rows() && c <= target.cols() &&
               target(target.lowerRow() + r - 1, target.lowerCol() + c - 1) ==
                   source(source.lowerRow() + r - 1, source.lowerCol() + c - 1);
    });
}

Variant backedUpBlock(const xl::Range& from, const xl::Range& model)
{
    // Rows differ, so the formulas compare in R1C1, where a template column's formula reads alike.
    const Array relative = asBlock(from.FormulaR1C1());
    const Array templates = asBlock(model.FormulaR1C1());
    return keepingFormulas(from.Value(), from.Formula(), [&](long r, long c) {
        if (c > templates.cols()) return false;
        const Variant& t = templates(templates.lowerRow(), templates.lowerCol() + c - 1);
        return isFormula(t) && t == relative(relative.lowerRow() + r - 1, relative.lowerCol() + c - 1);
    });
}

} // namespace exchange
