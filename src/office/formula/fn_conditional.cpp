// Aggregates over the cells whose partners meet criteria: AVERAGEIF and the several-criteria
// SUMIFS, COUNTIFS, AVERAGEIFS, MAXIFS, MINIFS. Every range has the shape of the first; a blank
// tested cell is tested as blank.

#include "office/formula/criteria.h"
#include "office/formula/fn_common.h"
#include "office/formula/fn_list.h"

#include <limits>

namespace office::formula::fn {
namespace {

struct Test
{
    Area range;
    Criterion criterion;
};

// The one area of a range argument (an error otherwise).
OrError<Area> rangeArg(ArgList& args, std::size_t i)
{
    const Operand op = args.eval(i);
    if (op.isScalar() && op.scalar().isError()) return op.scalar().error();
    if (!op.isReference() || op.reference().areas.size() != 1) return CellError::Value;
    return op.reference().areas.front();
}

// Calls visit(row offset, col offset) for every position of `shape` whose partners in every test
// match. Only the rows and columns inside the sheets' used bounds are walked unless a criterion
// takes blanks, so that whole columns cost what is filled.
template <class Visit>
void forEachMatch(const Area& shape, const std::vector<Test>& tests, EvalContext& cx, Visit visit)
{
    int rows = shape.rows(), cols = shape.cols();
    bool blanksMatchAll = true;
    for (const Test& t : tests)
        blanksMatchAll = blanksMatchAll && t.criterion.matchesBlank();
    if (!blanksMatchAll) {
        // Positions past the used part of a test whose criterion refuses blanks never match.
        int lastRow = 0, lastCol = 0;
        for (const Test& t : tests) {
            if (t.criterion.matchesBlank()) continue;
            const auto used = cx.usedPart(t.range);
            if (!used) return;
            lastRow = std::max(lastRow, used->bottom - t.range.top + 1);
            lastCol = std::max(lastCol, used->right - t.range.left + 1);
        }
        rows = std::min(rows, lastRow), cols = std::min(cols, lastCol);
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            bool all = true;
            for (const Test& t : tests) {
                if (!t.criterion.matches(cx.cell(t.range.sheet, t.range.top + r, t.range.left + c))) {
                    all = false;
                    break;
                }
            }
            if (all && !visit(r, c)) return;
        }
}

// (range, criterion) pairs from argument `first` on; all ranges of the first one's shape.
OrError<std::vector<Test>> testsFrom(ArgList& args, std::size_t first, EvalContext& cx, const Area* shape)
{
    if (args.size() < first + 2 || (args.size() - first) % 2 != 0) return CellError::Value;
    std::vector<Test> tests;
    for (std::size_t i = first; i + 1 < args.size(); i += 2) {
        auto range = rangeArg(args, i);
        if (!range) return range.error();
        const Area& want = shape ? *shape : tests.empty() ? *range : tests.front().range;
        if (range->rows() != want.rows() || range->cols() != want.cols()) return CellError::Value;
        tests.push_back({*range, Criterion(scalarArg(args, i + 1, cx))});
    }
    return tests;
}

enum class Aggregate { Sum, Count, Average, Max, Min };

// The aggregate of the numbers in `values` at the matching positions (Count counts positions).
Operand aggregate(Aggregate how, const Area* values, const Area& shape, const std::vector<Test>& tests,
                  EvalContext& cx)
{
    double total = 0, n = 0;
    double best = how == Aggregate::Max ? -std::numeric_limits<double>::infinity()
                                        : std::numeric_limits<double>::infinity();
    std::optional<CellError> error;
    forEachMatch(shape, tests, cx, [&](int r, int c) {
        if (how == Aggregate::Count) {
            ++n;
            return true;
        }
        const Variant v = cx.cell(values->sheet, values->top + r, values->left + c);
        if (v.isError()) {
            error = v.error();
            return false;
        }
        if (v.isNumber()) {
            total += v.number(), ++n;
            best = how == Aggregate::Max ? std::max(best, v.number()) : std::min(best, v.number());
        }
        return true;
    });
    if (error) return *error;
    switch (how) {
    case Aggregate::Count:
        return n;
    case Aggregate::Sum:
        return number(total);
    case Aggregate::Average:
        return n == 0 ? Operand(CellError::Div0) : number(total / n);
    default:
        return n == 0 ? 0.0 : best;
    }
}

// SUMIFS, AVERAGEIFS, MAXIFS, MINIFS: the values range first, then (range, criterion) pairs.
Operand valuesThenTests(ArgList& args, EvalContext& cx, Aggregate how)
{
    auto values = rangeArg(args, 0);
    if (!values) return values.error();
    auto tests = testsFrom(args, 1, cx, &*values);
    if (!tests) return tests.error();
    return aggregate(how, &*values, *values, *tests, cx);
}

} // namespace

Operand SumIfs(ArgList& args, EvalContext& cx)
{
    return valuesThenTests(args, cx, Aggregate::Sum);
}
Operand AverageIfs(ArgList& args, EvalContext& cx)
{
    return valuesThenTests(args, cx, Aggregate::Average);
}
Operand MaxIfs(ArgList& args, EvalContext& cx)
{
    return valuesThenTests(args, cx, Aggregate::Max);
}
Operand MinIfs(ArgList& args, EvalContext& cx)
{
    return valuesThenTests(args, cx, Aggregate::Min);
}

Operand CountIfs(ArgList& args, EvalContext& cx)
{
    auto tests = testsFrom(args, 0, cx, nullptr);
    if (!tests) return tests.error();
    return aggregate(Aggregate::Count, nullptr, tests->front().range, *tests, cx);
}

// AVERAGEIF(range, criterion, [average range]): the averaged block has the tested range's shape
// from the average range's top-left cell, as SUMIF resizes its sum range.
Operand AverageIf(ArgList& args, EvalContext& cx)
{
    auto tested = rangeArg(args, 0);
    if (!tested) return tested.error();
    Area values = *tested;
    if (hasArg(args, 2)) {
        auto given = rangeArg(args, 2);
        if (!given) return given.error();
        values = {given->sheet, given->top, given->left, given->top + tested->rows() - 1,
                  given->left + tested->cols() - 1};
        if (values.bottom > kMaxRow || values.right > kMaxCol) return CellError::Ref;
    }
    const std::vector<Test> tests = {{*tested, Criterion(scalarArg(args, 1, cx))}};
    return aggregate(Aggregate::Average, &values, *tested, tests, cx);
}

} // namespace office::formula::fn
