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

// The cell r, c of a block, counted from 1 whatever the block's bounds.
const Variant& at(const Array& a, long r, long c)
{
    return a(a.lowerRow() + r - 1, a.lowerCol() + c - 1);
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
            const Variant& f = at(text, r, c);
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
        return r <= target.rows() && c <= target.cols() && at(target, r, c) == at(source, r, c);
    });
}

Variant backedUpBlock(const xl::Range& from, const xl::Range& model)
{
    // Rows differ, so the formulas compare in R1C1, where a template column's formula reads alike.
    const Array relative = asBlock(from.FormulaR1C1());
    const Array templates = asBlock(model.FormulaR1C1());
    return keepingFormulas(from.Value(), from.Formula(), [&](long r, long c) {
        if (c > templates.cols()) return false;
        const Variant& t = at(templates, 1, c);
        return isFormula(t) && t == at(relative, r, c);
    });
}

} // namespace exchange
