// NOW and TIMEVALUE: the time of day as the fraction of a day after the serial's whole days.

#include "office/formula/fn_common.h"
#include "office/formula/fn_list.h"

#include <cmath>

namespace office::formula::fn {

Operand Now(ArgList&, EvalContext& cx)
{
    cx.markVolatile();
    return cx.now();
}

Operand TimeValue(ArgList& args, EvalContext& cx)
{
    const Variant v = scalarArg(args, 0, cx);
    if (v.isError()) return v.error();
    if (!v.isString()) return CellError::Value; // a number is no time text
    const std::string& text = v.string();
    std::optional<double> days = parseTimeText(text);
    if (!days) {
        // a date before the time is read and left out; a date alone is midnight
        const auto colon = text.find(':');
        const auto space = text.rfind(' ', colon);
        if (colon == std::string::npos)
            days = parseDateText(text) ? std::optional(0.0) : std::nullopt;
        else if (space != std::string::npos && parseDateText(text.substr(0, space)))
            days = parseTimeText(std::string_view(text).substr(space + 1));
    }
    if (!days) return CellError::Value;
    return *days - std::floor(*days);
}

} // namespace office::formula::fn
