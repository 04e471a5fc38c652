#include "office/formula/fn_common.h"

namespace office::formula::fn {

OrError<double> numberArg(ArgList& args, std::size_t i, EvalContext& cx)
{
    return toNumber(scalarArg(args, i, cx));
}

OrError<double> strictNumberArg(ArgList& args, std::size_t i, EvalContext& cx)
{
    const Variant v = scalarArg(args, i, cx);
    if (v.isBoolean()) return CellError::Value;
    return toNumber(v);
}

OrError<std::string> textArg(ArgList& args, std::size_t i, EvalContext& cx)
{
    return toText(scalarArg(args, i, cx));
}

OrError<bool> logicalArg(ArgList& args, std::size_t i, EvalContext& cx)
{
    return toLogical(scalarArg(args, i, cx));
}

std::size_t positionCount(const Operand& op)
{
    if (op.isArray())
        return static_cast<std::size_t>(op.array().rows()) * static_cast<std::size_t>(op.array().cols());
    if (!op.isReference())
        return 1;
    std::size_t n = 0;
    for (const Area& a : op.reference().areas)
        n += a.size();
    return n;
}

} // namespace office::formula::fn
