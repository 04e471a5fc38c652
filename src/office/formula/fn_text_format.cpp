// TEXT: a value shown through a number format.

#include "office/formula/fn_common.h"
#include "office/formula/fn_list.h"

namespace office::formula::fn {

Operand Text(ArgList& args, EvalContext& cx)
{
    const Variant v = scalarArg(args, 0, cx);
    if (v.isError())
        return v.error();
    auto code = textArg(args, 1, cx);
    if (!code)
        return code.error();
    return CellError::Value; // placeholder until the format renderer is in
}

} // namespace office::formula::fn
