#pragma once
// Shared by the lookup functions (MATCH, VLOOKUP, HLOOKUP, LOOKUP): reading a line of values and
// finding a value in it as MATCH does.

#include "office/formula/fn_common.h"

#include <optional>
#include <vector>

namespace office::formula::fn {

// The values of a one-row or one-column range or array, in order. A reference is read only up to
// its sheet's used bounds: the positions after them are blank and never match.
OrError<std::vector<Variant>> lineOf(const Operand& op, EvalContext& cx);

// The 0-based position of `wanted` in `values`: type 0 the first equal value (text ignoring case,
// with wildcards); 1 the last value <= wanted of an ascending line, -1 the last >= of a descending
// one, both by halving as the spreadsheet does (values of another kind are stepped over).
std::optional<std::size_t> matchPosition(const std::vector<Variant>& values, const Variant& wanted, int type);

} // namespace office::formula::fn
