// SUBTOTAL: one of eleven aggregates over references, leaving out the cells that hold subtotals of
// their own (a grand total over subtotalled groups counts each value once), the rows a filter hides
// and, for the codes 101-111, every hidden row.

#include "office/formula/fn_common.h"
#include "office/formula/fn_list.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

namespace office::formula::fn {
namespace {

// The sum of squared distances from the mean.
double squares(const std::vector<double>& xs)
{
    const double mean = std::accumulate(xs.begin(), xs.end(), 0.0) / static_cast<double>(xs.size());
    double s = 0;
    for (double x : xs)
        s += (x - mean) * (x - mean);
    return s;
}

// Aggregate `code` (1-11) of the numbers, `filled` counting every non-blank cell.
Operand aggregate(int code, const std::vector<double>& xs, double filled)
{
    const double n = static_cast<double>(xs.size());
    switch (code) {
    case 1:
        if (xs.empty()) return CellError::Div0;
        return number(std::accumulate(xs.begin(), xs.end(), 0.0) / n);
    case 2:
        return n;
    case 3:
        return filled;
    case 4:
        return xs.empty() ? 0.0 : *std::max_element(xs.begin(), xs.end());
    case 5:
        return xs.empty() ? 0.0 : *std::min_element(xs.begin(), xs.end());
    case 6:
        return xs.empty() ? 0.0 : number(std::accumulate(xs.begin(), xs.end(), 1.0, std::multiplies<>()));
    case 7:
        if (xs.size() < 2) return CellError::Div0;
        return number(std::sqrt(squares(xs) / (n - 1)));
    case 8:
        if (xs.empty()) return CellError::Div0;
        return number(std::sqrt(squares(xs) / n));
    case 9:
        return number(std::accumulate(xs.begin(), xs.end(), 0.0));
    case 10:
        if (xs.size() < 2) return CellError::Div0;
        return number(squares(xs) / (n - 1));
    default:
        if (xs.empty()) return CellError::Div0;
        return number(squares(xs) / n);
    }
}

} // namespace

Operand Subtotal(ArgList& args, EvalContext& cx)
{
    const auto given = numberArg(args, 0, cx);
    if (!given) return given.error();
    int code = static_cast<int>(std::trunc(*given));
    const bool skipHidden = code > 100;
    if (skipHidden) code -= 100;
    if (code < 1 || code > 11) return CellError::Value;
    std::vector<double> numbers;
    double filled = 0;
    std::optional<CellError> error;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args.isMissing(i)) continue;
        const Operand op = args.eval(i);
        if (!op.isReference()) return CellError::Value;
        for (const Area& area : op.reference().areas)
            cx.forEachValue(area, [&](const CellAddress& at, const Variant& v) {
                if ((skipHidden ? cx.rowHidden(at.sheet, at.row) : cx.rowFiltered(at.sheet, at.row)) ||
                    cx.holdsSubtotal(at))
                    return true;
                ++filled;
                if (v.isError()) {
                    if (!error) error = v.error();
                } else if (v.isNumber()) {
                    numbers.push_back(v.number());
                }
                return true;
            });
    }
    // Counting takes errors as values; every other aggregate stops at the first.
    if (error && code != 2 && code != 3) return *error;
    return aggregate(code, numbers, filled);
}

} // namespace office::formula::fn
