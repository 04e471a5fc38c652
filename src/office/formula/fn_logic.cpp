// IF, AND, OR, NOT, IFERROR. Arguments are evaluated only as far as needed.

#include "office/formula/fn_common.h"
#include "office/formula/fn_list.h"

namespace office::formula::fn {
namespace {

// Folds the logical values of every argument; a call with none of them is #VALUE!.
Operand foldLogicals(ArgList& args, EvalContext& cx, bool isAnd)
{
    bool result = isAnd, any = false;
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
            result = isAnd ? result && *b : result || *b;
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

Operand And(ArgList& args, EvalContext& cx) { return foldLogicals(args, cx, true); }
Operand Or(ArgList& args, EvalContext& cx) { return foldLogicals(args, cx, false); }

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
