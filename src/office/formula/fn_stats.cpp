// Counting and aggregating: COUNT, COUNTA, COUNTBLANK, COUNTIF, SUMIF, AVERAGE, MAX, MIN.

#include "office/formula/criteria.h"
#include "office/formula/fn_common.h"
#include "office/formula/fn_list.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace office::formula::fn {
namespace {

bool isBlankOrEmptyText(const Variant& v)
{
    return v.isEmpty() || v.isNull() || (v.isString() && v.string().empty());
}

} // namespace

Operand Count(ArgList& args, EvalContext& cx)
{
    double n = 0;
    for (std::size_t i = 0; i < args.size(); ++i)
        forEachValue(args.eval(i), cx, [&](const Variant& v, bool direct) {
            if (v.isNumber() || (direct && !v.isError() && toNumber(v).ok() && !v.isEmpty()))
                ++n;
            return true;
        });
    return n;
}

Operand CountA(ArgList& args, EvalContext& cx)
{
    double n = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args.isMissing(i))
            continue;
        forEachValue(args.eval(i), cx, [&](const Variant& v, bool) {
            if (!v.isEmpty() && !v.isNull())
                ++n;
            return true;
        });
    }
    return n;
}

Operand CountBlank(ArgList& args, EvalContext& cx)
{
    const Operand range = args.eval(0);
    if (!range.isReference())
        return CellError::Value;
    // Every position counts unless it holds something other than empty text.
    double filled = 0;
    forEachValue(range, cx, [&](const Variant& v, bool) {
        if (!isBlankOrEmptyText(v))
            ++filled;
        return true;
    });
    return static_cast<double>(positionCount(range)) - filled;
}

Operand CountIf(ArgList& args, EvalContext& cx)
{
    const Operand range = args.eval(0);
    if (!range.isReference() && !range.isArray())
        return CellError::Value;
    const Criterion criterion(scalarArg(args, 1, cx));
    double matched = 0, nonBlank = 0;
    forEachValue(range, cx, [&](const Variant& v, bool) {
        ++nonBlank;
        if (criterion.matches(v))
            ++matched;
        return true;
    });
    // The walk skips blank cells; count them at once when the criterion takes them.
    if (criterion.matchesBlank() && range.isReference())
        matched += static_cast<double>(positionCount(range)) - nonBlank;
    return matched;
}

Operand SumIf(ArgList& args, EvalContext& cx)
{
    const Operand range = args.eval(0);
    if (!range.isReference() || range.reference().areas.size() != 1)
        return CellError::Value;
    const Criterion criterion(scalarArg(args, 1, cx));
    const Area& tested = range.reference().areas.front();
    // The summed cells are the block of the tested range's shape starting at the sum range's
    // top-left cell, as the spreadsheet resizes it.
    Area summed = tested;
    if (hasArg(args, 2)) {
        const Operand s = args.eval(2);
        if (!s.isReference() || s.reference().areas.size() != 1)
            return CellError::Value;
        const Area& given = s.reference().areas.front();
        summed = {given.sheet, given.top, given.left, given.top + tested.rows() - 1,
                  given.left + tested.cols() - 1};
        if (summed.bottom > kMaxRow || summed.right > kMaxCol)
            return CellError::Ref;
    }
    const int dr = summed.top - tested.top, dc = summed.left - tested.left;
    double total = 0;
    std::optional<CellError> error;
    auto add = [&](const Variant& v) {
        if (v.isError())
            error = v.error();
        else if (v.isNumber())
            total += v.number();
    };
    if (criterion.matchesBlank()) {
        // Blank tested cells match: walk the summed cells instead and test each partner.
        cx.forEachValue(summed, [&](const CellAddress& a, const Variant& v) {
            if (criterion.matches(cx.cell(tested.sheet, a.row - dr, a.col - dc)))
                add(v);
            return !error;
        });
    } else {
        cx.forEachValue(tested, [&](const CellAddress& a, const Variant& v) {
            if (criterion.matches(v))
                add(cx.cell(summed.sheet, a.row + dr, a.col + dc));
            return !error;
        });
    }
    if (error)
        return *error;
    return number(total);
}

Operand Average(ArgList& args, EvalContext& cx)
{
    double total = 0, n = 0;
    if (auto e = foldNumbers(args, cx, [&](double d) { total += d, ++n; }))
        return *e;
    if (n == 0)
        return CellError::Div0;
    return number(total / n);
}

Operand Max(ArgList& args, EvalContext& cx)
{
    double best = -std::numeric_limits<double>::infinity();
    if (auto e = foldNumbers(args, cx, [&](double d) { best = std::max(best, d); }))
        return *e;
    return std::isinf(best) ? 0.0 : best;
}

Operand Min(ArgList& args, EvalContext& cx)
{
    double best = std::numeric_limits<double>::infinity();
    if (auto e = foldNumbers(args, cx, [&](double d) { best = std::min(best, d); }))
        return *e;
    return std::isinf(best) ? 0.0 : best;
}

} // namespace office::formula::fn

namespace office::formula::fn {
namespace {

// Every number an argument stands for, as SUM reads them; the first error stops.
OrError<std::vector<double>> numbersOf(ArgList& args, std::size_t i, EvalContext& cx)
{
    std::vector<double> out;
    if (auto error = foldNumbersOf(args, i, cx, [&](double d) { out.push_back(d); })) return *error;
    return out;
}

// LARGE and SMALL: the k-th largest or smallest number.
Operand kth(ArgList& args, EvalContext& cx, bool largest)
{
    auto values = numbersOf(args, 0, cx);
    if (!values) return values.error();
    auto k = numberArg(args, 1, cx);
    if (!k) return k.error();
    const double n = std::ceil(*k);
    std::vector<double> v = *values;
    if (n < 1 || n > static_cast<double>(v.size())) return CellError::Num;
    const auto at = v.begin() + static_cast<long>(n) - 1;
    if (largest)
        std::nth_element(v.begin(), at, v.end(), std::greater<>());
    else
        std::nth_element(v.begin(), at, v.end());
    return *at;
}

} // namespace

// Text and logicals in references count (text as 0, TRUE as 1); typed into the call they are
// read as numbers, as AVERAGE reads them.
Operand AverageA(ArgList& args, EvalContext& cx)
{
    double total = 0, n = 0;
    std::optional<CellError> error;
    for (std::size_t i = 0; i < args.size() && !error; ++i)
        forEachValue(args.eval(i), cx, [&](const Variant& v, bool direct) {
            if (v.isError()) {
                error = v.error();
            } else if (direct) {
                auto d = toNumber(v);
                if (!d)
                    error = d.error();
                else
                    total += *d, ++n;
            } else if (v.isNumber()) {
                total += v.number(), ++n;
            } else if (v.isBoolean()) {
                total += v.boolean() ? 1 : 0, ++n;
            } else if (v.isString()) {
                ++n;
            }
            return !error;
        });
    if (error) return *error;
    if (n == 0) return CellError::Div0;
    return number(total / n);
}

Operand Large(ArgList& args, EvalContext& cx)
{
    return kth(args, cx, true);
}
Operand Small(ArgList& args, EvalContext& cx)
{
    return kth(args, cx, false);
}

// RANK(number, ref, [order]): 1 + how many numbers of ref are greater (order 0 or left out) or
// smaller (any other order); #N/A when the number is not among them.
Operand Rank(ArgList& args, EvalContext& cx)
{
    auto x = numberArg(args, 0, cx);
    if (!x) return x.error();
    const Operand ref = args.eval(1);
    if (!ref.isReference())
        return ref.isScalar() && ref.scalar().isError() ? Operand(ref.scalar().error())
                                                        : Operand(CellError::Value);
    bool ascending = false;
    if (hasArg(args, 2)) {
        auto o = numberArg(args, 2, cx);
        if (!o) return o.error();
        ascending = *o != 0;
    }
    double before = 0;
    bool found = false;
    forEachValue(ref, cx, [&](const Variant& v, bool) {
        if (!v.isNumber()) return true;
        const double d = v.number();
        if (d == *x)
            found = true;
        else if (ascending ? d < *x : d > *x)
            ++before;
        return true;
    });
    if (!found) return CellError::NA;
    return before + 1;
}

Operand Median(ArgList& args, EvalContext& cx)
{
    std::vector<double> xs;
    if (auto error = foldNumbers(args, cx, [&](double x) { xs.push_back(x); })) return *error;
    if (xs.empty()) return CellError::Num;
    const auto middle = xs.begin() + static_cast<std::ptrdiff_t>(xs.size() / 2);
    std::nth_element(xs.begin(), middle, xs.end());
    if (xs.size() % 2 == 1) return *middle;
    return (*middle + *std::max_element(xs.begin(), middle)) / 2;
}

} // namespace office::formula::fn
