// VLOOKUP, HLOOKUP and LOOKUP: find a value in the first column (row) of a table, or in a line,
// and give the value in the same place of another column, row or line.

#include "office/formula/fn_list.h"
#include "office/formula/fn_lookup.h"

namespace office::formula::fn {
namespace {

// A table argument as a rectangle of a sheet or an array (borrowed from the operand, which must
// outlive it).
struct Table
{
    std::optional<Area> area;
    const Array* array = nullptr;
    long rows() const { return area ? area->rows() : array->rows(); }
    long cols() const { return area ? area->cols() : array->cols(); }
    // The line of values along row r (byRow) or column c, as an operand lineOf() can read.
    Operand line(bool byRow, long k) const
    {
        if (area) {
            Area a = *area;
            if (byRow)
                a.top = a.bottom = area->top + static_cast<int>(k) - 1;
            else
                a.left = a.right = area->left + static_cast<int>(k) - 1;
            return a;
        }
        Array out(byRow ? 1 : array->rows(), byRow ? array->cols() : 1);
        for (long i = 1; i <= (byRow ? array->cols() : array->rows()); ++i)
            (byRow ? out(1, i) : out(i, 1)) =
                byRow ? (*array)(array->lowerRow() + k - 1, array->lowerCol() + i - 1)
                      : (*array)(array->lowerRow() + i - 1, array->lowerCol() + k - 1);
        return out;
    }
    Variant at(EvalContext& cx, long r, long c) const
    {
        if (area)
            return cx.cell(area->sheet, area->top + static_cast<int>(r) - 1,
                           area->left + static_cast<int>(c) - 1);
        return (*array)(array->lowerRow() + r - 1, array->lowerCol() + c - 1);
    }
};

OrError<Table> tableOf(const Operand& op)
{
    if (op.isArray()) return Table{std::nullopt, &op.array()};
    if (op.isScalar() && op.scalar().isError()) return op.scalar().error();
    if (op.isScalar()) return CellError::NA; // a single value is a table without the value sought
    if (!op.isReference() || op.reference().areas.size() != 1) return CellError::Value;
    return Table{op.reference().areas.front(), nullptr};
}

// VLOOKUP (byRow false: search the first column) and HLOOKUP (search the first row).
Operand tableLookup(ArgList& args, EvalContext& cx, bool byRow)
{
    const Variant wanted = scalarArg(args, 0, cx);
    if (wanted.isError()) return wanted.error();
    const Operand source = args.eval(1);
    auto table = tableOf(source);
    if (!table) return table.error();
    auto index = numberArg(args, 2, cx);
    if (!index) return index.error();
    const double k = std::trunc(*index);
    bool sorted = true;
    if (hasArg(args, 3)) {
        auto b = logicalArg(args, 3, cx);
        if (!b) return b.error();
        sorted = *b;
    }
    if (k < 1) return CellError::Value;
    if (k > static_cast<double>(byRow ? table->rows() : table->cols())) return CellError::Ref;
    if (wanted.isEmpty()) return CellError::NA;
    auto keys = lineOf(table->line(byRow, 1), cx);
    if (!keys) return keys.error();
    const auto at = matchPosition(*keys, wanted, sorted ? 1 : 0);
    if (!at) return CellError::NA;
    const long hit = static_cast<long>(*at) + 1, which = static_cast<long>(k);
    return byRow ? table->at(cx, which, hit) : table->at(cx, hit, which);
}

} // namespace

Operand VLookup(ArgList& args, EvalContext& cx)
{
    return tableLookup(args, cx, false);
}
Operand HLookup(ArgList& args, EvalContext& cx)
{
    return tableLookup(args, cx, true);
}

// LOOKUP(value, lookup line, [result line]): the last value <= the one wanted in an ascending
// line, and the value in the same place of the result line. Without a result line, a table
// wider than tall is searched along its first row and answers from its last row, otherwise down
// its first column and from its last column.
Operand Lookup(ArgList& args, EvalContext& cx)
{
    const Variant wanted = scalarArg(args, 0, cx);
    if (wanted.isError()) return wanted.error();
    if (wanted.isEmpty()) return CellError::NA;
    const Operand source = args.eval(1); // the table may point into it
    auto table = tableOf(source);
    if (!table) return table.error();
    const bool byRow = table->cols() > table->rows();
    auto keys = lineOf(table->line(byRow, 1), cx);
    if (!keys) return keys.error();
    const auto at = matchPosition(*keys, wanted, 1);
    if (!at) return CellError::NA;
    const long hit = static_cast<long>(*at) + 1;
    if (!hasArg(args, 2))
        return byRow ? table->at(cx, table->rows(), hit) : table->at(cx, hit, table->cols());
    const Operand resultSource = args.eval(2);
    auto results = tableOf(resultSource);
    if (!results) return results.error();
    if (results->rows() != 1 && results->cols() != 1) return CellError::NA;
    const bool resultsByRow = results->rows() == 1;
    if (hit > (resultsByRow ? results->cols() : results->rows())) {
        // A result range shorter than the lookup line reads on past its end, as a reference does,
        // as far as the grid goes.
        if (!results->area) return CellError::NA;
        const Area& a = *results->area;
        if (!onGrid(resultsByRow ? a.top : a.top + static_cast<int>(hit) - 1,
                    resultsByRow ? a.left + static_cast<int>(hit) - 1 : a.left))
            return CellError::NA;
    }
    return resultsByRow ? results->at(cx, 1, hit) : results->at(cx, hit, 1);
}

} // namespace office::formula::fn
