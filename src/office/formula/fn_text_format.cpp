// TEXT: a value shown through a number format, by the renderer cells display with.

#include "office/formula/fn_common.h"
#include "office/formula/fn_list.h"

#include "office/automation/numfmt.h"

namespace office::formula::fn {

Operand Text(ArgList& args, EvalContext& cx)
{
    Variant v = scalarArg(args, 0, cx);
    if (v.isError())
        return v.error();
    auto code = textArg(args, 1, cx);
    if (!code)
        return code.error();
    if (code->empty() && (v.isEmpty() || (v.isString() && v.string().empty())))
        return std::string();
    // Numeric text is formatted as its number, a blank as 0.
    if (v.isEmpty())
        v = 0.0;
    else if (v.isString())
        if (auto d = parseNumberText(v.string()))
            v = *d;
    if (numfmt::mixesDatesAndDigits(*code))
        return CellError::Value;
    // A date outside the calendar has no text (the grid shows "########", TEXT an error).
    if (v.isNumber() && numfmt::isDateFormat(*code) && !(v.number() >= 0 && v.number() < 2958466))
        return CellError::Value;
    return numfmt::format(v, *code);
}

} // namespace office::formula::fn
