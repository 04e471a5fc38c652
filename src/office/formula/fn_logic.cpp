// IF, IFS, SWITCH, CHOOSE, AND, OR, XOR, NOT, IFERROR, IFNA. Arguments are evaluated only as far as
// needed.

#include "office/formula/compare.h"
#include "office/formula/fn_common.h"
#include "office/formula/fn_list.h"

namespace office::formula::fn {
namespace {

enum class Fold { And, Or, Xor };

// Folds the logical values of every argument; a call with none of them is #VALUE!.
Operand foldLogicals(ArgList& args, EvalContext& cx, Fold how)
{
    bool result = how == Fold::And, any = false;
    std::optional<CellError> error;
    for (std::size_t i = 0; i < args.size() && !error; ++i) {
        forEachValue(args.eval(i), cx, [&](const Variant& v, bool direct) {
            if (v.isError()) {
                error = v.error();
                return false;
            }
            // Text in references and empty text are skipped; other text typed into the call must
            // read as TRUE or FALSE.
            if (v.isEmpty() || v.isNull() || (v.isString() && (!direct || v.string().empty())))
                return true;
            auto b = toLogical(v);
            if (!b) {
                error = b.error();
                return false;
            }
            any = true;
            result = how == Fold::And ? result && *b : how == Fold::Or ? result || *b : result != *b;
            return true;
        });
    }
    if (error)
        return *error;
    if (!any)
        return CellError::Value;
    return result;
}

} // namespace

Operand If(ArgList& args, EvalContext& cx)
{
    auto cond = logicalArg(args, 0, cx);
    if (!cond)
        return cond.error();
    const std::size_t branch = *cond ? 1 : 2;
    // IF(c, x) gives FALSE when c is false; a branch left empty, IF(c,,x), gives 0.
    if (branch >= args.size())
        return false;
    if (args.isMissing(branch))
        return 0.0;
    return args.eval(branch);
}

Operand And(ArgList& args, EvalContext& cx) { return foldLogicals(args, cx, Fold::And); }
Operand Or(ArgList& args, EvalContext& cx) { return foldLogicals(args, cx, Fold::Or); }
// TRUE when an odd number of the values are TRUE.
Operand Xor(ArgList& args, EvalContext& cx) { return foldLogicals(args, cx, Fold::Xor); }

// TRUE() and FALSE(): the logical constants written as calls.
Operand True(ArgList&, EvalContext&) { return true; }
Operand False(ArgList&, EvalContext&) { return false; }

Operand Not(ArgList& args, EvalContext& cx)
{
    auto b = logicalArg(args, 0, cx);
    return b ? Operand(!*b) : Operand(b.error());
}

Operand IfError(ArgList& args, EvalContext& cx)
{
    Variant v = scalarArg(args, 0, cx);
    if (!v.isError())
        return v;
    return args.isMissing(1) ? Operand(0.0) : Operand(scalarArg(args, 1, cx));
}

} // namespace office::formula::fn

namespace office::formula::fn {

Operand IfNa(ArgList& args, EvalContext& cx)
{
    Variant v = scalarArg(args, 0, cx);
    if (!v.isError() || v.error() != CellError::NA) return v;
    return args.isMissing(1) ? Operand(0.0) : Operand(scalarArg(args, 1, cx));
}

// IFS(test1, value1, test2, value2, …): the value of the first true test, #N/A when none is.
Operand Ifs(ArgList& args, EvalContext& cx)
{
    if (args.size() % 2 != 0) return CellError::Value;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        auto b = logicalArg(args, i, cx);
        if (!b) return b.error();
        if (*b) return args.isMissing(i + 1) ? Operand(0.0) : args.eval(i + 1);
    }
    return CellError::NA;
}

// SWITCH(value, match1, result1, …, [default]): the result of the first match equal to value.
Operand Switch(ArgList& args, EvalContext& cx)
{
    const Variant v = scalarArg(args, 0, cx);
    if (v.isError()) return v.error();
    std::size_t i = 1;
    for (; i + 1 < args.size(); i += 2) {
        const Variant m = scalarArg(args, i, cx);
        if (m.isError()) return m.error();
        if (!v.isEmpty() && !m.isEmpty() && valuesEqual(v, m) && v.isString() == m.isString() &&
            v.isBoolean() == m.isBoolean())
            return args.isMissing(i + 1) ? Operand(0.0) : args.eval(i + 1);
        if (v.isEmpty() && m.isEmpty()) return args.isMissing(i + 1) ? Operand(0.0) : args.eval(i + 1);
    }
    if (i < args.size()) return args.isMissing(i) ? Operand(0.0) : args.eval(i);
    return CellError::NA;
}

// CHOOSE(index, value1, value2, …): the value (or reference) in that place.
Operand Choose(ArgList& args, EvalContext& cx)
{
    auto n = numberArg(args, 0, cx);
    if (!n) return n.error();
    const double k = std::trunc(*n);
    if (k < 1 || k >= static_cast<double>(args.size())) return CellError::Value;
    const auto i = static_cast<std::size_t>(k);
    return args.isMissing(i) ? Operand(0.0) : args.eval(i);
}

} // namespace office::formula::fn
