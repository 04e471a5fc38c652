// ROW, COLUMN, ROWS, COLUMNS, INDEX, MATCH, INDIRECT.

#include "office/formula/compare.h"
#include "office/formula/criteria.h"
#include "office/formula/fn_common.h"
#include "office/formula/fn_list.h"
#include "office/formula/fn_lookup.h"
#include "office/automation/utf16.h"
#include "office/formula/text_units.h"

namespace office::formula::fn {
namespace {

// The one area of a reference argument, or the error to give.
OrError<Area> singleArea(const Operand& op)
{
    if (!op.isReference())
        return CellError::Value;
    if (op.reference().areas.size() != 1)
        return CellError::Ref;
    return op.reference().areas.front();
}

OrError<double> wholeNumberArg(ArgList& args, std::size_t i, EvalContext& cx, double fallback)
{
    if (!hasArg(args, i))
        return fallback;
    auto d = numberArg(args, i, cx);
    if (!d)
        return d;
    return std::trunc(*d);
}

bool sameKind(const Variant& a, const Variant& b)
{
    auto rank = [](const Variant& v) { return v.isString() ? 1 : v.isBoolean() ? 2 : v.isError() ? 3 : 0; };
    return rank(a) == rank(b);
}

} // namespace

// The values of a one-row or one-column range or array, in order. A reference is read only up to
// its sheet's used bounds: the positions after them are blank and never match.
OrError<std::vector<Variant>> lineOf(const Operand& op, EvalContext& cx)
{
    std::vector<Variant> out;
    if (op.isArray()) {
        const Array& a = op.array();
        if (a.rows() != 1 && a.cols() != 1)
            return CellError::NA;
        for (long r = a.lowerRow(); r <= a.upperRow(); ++r)
            for (long c = a.lowerCol(); c <= a.upperCol(); ++c)
                out.push_back(a(r, c));
        return out;
    }
    if (op.isScalar()) {
        out.push_back(op.scalar());
        return out;
    }
    auto area = singleArea(op);
    if (!area)
        return CellError::NA;
    if (area->rows() != 1 && area->cols() != 1)
        return CellError::NA;
    const auto used = cx.usedPart(*area);
    if (!used)
        return out;
    const bool vertical = area->cols() == 1;
    const int last = vertical ? used->bottom : used->right;
    const int first = vertical ? area->top : area->left;
    out.reserve(static_cast<std::size_t>(last - first + 1));
    for (int k = first; k <= last; ++k)
        out.push_back(vertical ? cx.cell(area->sheet, k, area->left) : cx.cell(area->sheet, area->top, k));
    return out;
}

std::optional<std::size_t> matchPosition(const std::vector<Variant>& values, const Variant& wanted, int type)
{
    if (type == 0) {
        // Exact: text ignoring case, with wildcards.
        const bool wildcards = wanted.isString() && wanted.string().find_first_of("*?~") != std::string::npos;
        const std::u16string pattern = wildcards ? upperUnits(toUtf16(wanted.string())) : std::u16string();
        for (std::size_t i = 0; i < values.size(); ++i) {
            const Variant& v = values[i];
            if (!sameKind(v, wanted) || v.isEmpty()) continue;
            const bool hit =
                wildcards ? wildcardMatch(pattern, upperUnits(toUtf16(v.string()))) : valuesEqual(v, wanted);
            if (hit) return i;
        }
        return std::nullopt;
    }
    // Sorted lookup by halving, as the spreadsheet does: values of another kind (and blanks) are
    // stepped over; ascending (1) finds the last value <= wanted, descending (-1) the last >= it.
    const bool ascending = type > 0;
    std::optional<std::size_t> found;
    std::size_t lo = 0, hi = values.size();
    while (lo < hi) {
        std::size_t mid = lo + (hi - lo) / 2;
        std::size_t probe = mid;
        while (probe < hi && (values[probe].isEmpty() || !sameKind(values[probe], wanted)))
            ++probe;
        if (probe == hi) {
            hi = mid;
            continue;
        }
        const int c = compareValues(values[probe], wanted);
        if (ascending ? c <= 0 : c >= 0) {
            found = probe;
            lo = probe + 1;
        } else {
            hi = mid;
        }
    }
    return found;
}

Operand Row(ArgList& args, EvalContext& cx)
{
    if (!hasArg(args, 0))
        return static_cast<double>(cx.currentRow());
    const Operand op = args.eval(0);
    if (op.isScalar() && op.scalar().isError()) // ROW(INDIRECT("nowhere")) is #REF!
        return op.scalar().error();
    auto a = singleArea(op);
    return a ? Operand(static_cast<double>(a->top)) : Operand(a.error());
}

Operand Column(ArgList& args, EvalContext& cx)
{
    if (!hasArg(args, 0))
        return static_cast<double>(cx.currentCol());
    const Operand op = args.eval(0);
    if (op.isScalar() && op.scalar().isError())
        return op.scalar().error();
    auto a = singleArea(op);
    return a ? Operand(static_cast<double>(a->left)) : Operand(a.error());
}

Operand Rows(ArgList& args, EvalContext&)
{
    const Operand op = args.eval(0);
    if (op.isArray())
        return static_cast<double>(op.array().rows());
    if (op.isScalar())
        return op.scalar().isError() ? Operand(op.scalar().error()) : Operand(1.0);
    auto a = singleArea(op);
    return a ? Operand(static_cast<double>(a->rows())) : Operand(a.error());
}

Operand Columns(ArgList& args, EvalContext&)
{
    const Operand op = args.eval(0);
    if (op.isArray())
        return static_cast<double>(op.array().cols());
    if (op.isScalar())
        return op.scalar().isError() ? Operand(op.scalar().error()) : Operand(1.0);
    auto a = singleArea(op);
    return a ? Operand(static_cast<double>(a->cols())) : Operand(a.error());
}

Operand Index(ArgList& args, EvalContext& cx)
{
    const Operand source = args.eval(0);
    auto row = wholeNumberArg(args, 1, cx, 0);
    if (!row)
        return row.error();
    auto col = wholeNumberArg(args, 2, cx, 0);
    if (!col)
        return col.error();
    auto areaNo = wholeNumberArg(args, 3, cx, 1);
    if (!areaNo)
        return areaNo.error();
    if (*row < 0 || *col < 0 || *areaNo < 1)
        return CellError::Value;

    if (source.isScalar()) {
        if (source.scalar().isError())
            return source.scalar().error();
        return *row <= 1 && *col <= 1 ? Operand(source.scalar()) : Operand(CellError::Ref);
    }
    if (source.isArray()) {
        const Array& a = source.array();
        if (*areaNo > 1)
            return CellError::Ref;
        long r = static_cast<long>(*row), c = static_cast<long>(*col);
        if (a.rows() == 1 && !hasArg(args, 2)) // INDEX({1,2,3}, 2): one index along a row
            c = r, r = 1;
        if (r > a.rows() || c > a.cols())
            return CellError::Ref;
        if (r > 0 && c > 0)
            return a(a.lowerRow() + r - 1, a.lowerCol() + c - 1);
        // 0 for the row or the column: that whole column or row, as an array.
        const long rows = r > 0 ? 1 : a.rows(), cols = c > 0 ? 1 : a.cols();
        Array out(rows, cols);
        for (long i = 1; i <= rows; ++i)
            for (long j = 1; j <= cols; ++j)
                out(i, j) = a(a.lowerRow() + (r > 0 ? r - 1 : i - 1), a.lowerCol() + (c > 0 ? c - 1 : j - 1));
        return out;
    }
    if (!source.isReference())
        return CellError::Value;
    const auto& areas = source.reference().areas;
    if (*areaNo > static_cast<double>(areas.size()))
        return CellError::Ref;
    const Area& a = areas[static_cast<std::size_t>(*areaNo) - 1];
    double r = *row, c = *col;
    if (a.rows() == 1 && !hasArg(args, 2) && areas.size() == 1)
        c = r, r = 1;
    if (r > a.rows() || c > a.cols())
        return CellError::Ref;
    // 0 for the row or column gives the whole column or row of the area.
    Area out = a;
    if (r > 0)
        out.top = out.bottom = a.top + static_cast<int>(r) - 1;
    if (c > 0)
        out.left = out.right = a.left + static_cast<int>(c) - 1;
    return out;
}

Operand Match(ArgList& args, EvalContext& cx)
{
    const Variant wanted = scalarArg(args, 0, cx);
    if (wanted.isError())
        return wanted.error();
    if (wanted.isEmpty())
        return CellError::NA;
    auto type = wholeNumberArg(args, 2, cx, 1);
    if (!type)
        return type.error();
    auto line = lineOf(args.eval(1), cx);
    if (!line)
        return line.error();
    const auto at = matchPosition(*line, wanted, static_cast<int>(std::max(-1.0, std::min(1.0, *type))));
    if (!at)
        return CellError::NA;
    return static_cast<double>(*at + 1);
}

Operand Indirect(ArgList& args, EvalContext& cx)
{
    cx.markVolatile();
    auto text = textArg(args, 0, cx);
    if (!text)
        return text.error();
    bool a1 = true;
    if (hasArg(args, 1)) {
        auto b = logicalArg(args, 1, cx);
        if (!b)
            return b.error();
        a1 = *b;
    }
    auto ref = cx.resolveReference(*text, a1);
    if (!ref || ref->areas.empty())
        return CellError::Ref;
    return *ref;
}

} // namespace office::formula::fn
