#pragma once
// The spreadsheet's comparison of two values (the operators = <> < > <= >=, MATCH, criteria):
//  - a blank takes the kind of the other side: it equals 0, "" and FALSE;
//  - values of different kinds are never equal, and order number < text < logical;
//  - text compares ignoring case, ordered by the zh-CN collation (pinyin): "北京" < "上海".
// Errors are the caller's: an operator gives the first error operand before comparing.

#include "office/automation/variant.h"

namespace office::formula {

// <0, 0 or >0. Neither side may be an Error.
int compareValues(const Variant& a, const Variant& b);
inline bool valuesEqual(const Variant& a, const Variant& b) { return compareValues(a, b) == 0; }

} // namespace office::formula
