// ISERROR, ISERR, ISNA, ISNUMBER, ISTEXT, ISNONTEXT, ISLOGICAL, ISBLANK, N, NA: questions about a
// value's kind.

#include "office/formula/fn_common.h"
#include "office/formula/fn_list.h"

namespace office::formula::fn {

Operand IsError(ArgList& args, EvalContext& cx) { return scalarArg(args, 0, cx).isError(); }
Operand IsNumber(ArgList& args, EvalContext& cx) { return scalarArg(args, 0, cx).isNumber(); }
Operand IsText(ArgList& args, EvalContext& cx) { return scalarArg(args, 0, cx).isString(); }
Operand IsLogical(ArgList& args, EvalContext& cx) { return scalarArg(args, 0, cx).isBoolean(); }
Operand IsNonText(ArgList& args, EvalContext& cx) { return !scalarArg(args, 0, cx).isString(); }
Operand Na(ArgList&, EvalContext&) { return CellError::NA; }

Operand IsErr(ArgList& args, EvalContext& cx)
{
    const Variant v = scalarArg(args, 0, cx);
    return v.isError() && v.error() != CellError::NA;
}

Operand IsNa(ArgList& args, EvalContext& cx)
{
    const Variant v = scalarArg(args, 0, cx);
    return v.isError() && v.error() == CellError::NA;
}

// Only an empty cell is blank: a formula's "" or a typed "" is text.
Operand IsBlank(ArgList& args, EvalContext& cx)
{
    const Operand op = args.eval(0);
    if (!op.isReference())
        return false;
    return scalarOf(op, cx).isEmpty();
}

Operand N(ArgList& args, EvalContext& cx)
{
    const Variant v = scalarArg(args, 0, cx);
    if (v.isNumber())
        return v.number();
    if (v.isBoolean())
        return v.boolean() ? 1.0 : 0.0;
    if (v.isError())
        return v.error();
    return 0.0;
}

} // namespace office::formula::fn
