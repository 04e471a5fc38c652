#pragma once
// Application.Match and the WorksheetFunction object. Application.Match never fails: a value that
// is not found, or arguments it cannot use, give an error value (#N/A). WorksheetFunction.Match
// raises error 1004 instead, as the object model does.

#include "office/excel/core.h"

namespace office::excel {

// MATCH(lookup, within, type): `within` is a Range of one row or column, or an array. Type 0 is an
// exact match, text compared regardless of case with the wildcards * and ? (~ escapes); 1 (the
// default) and -1 find the position in ascending or descending data.
Variant match(const Variant& lookup, const Variant& within, const Variant& type);

class WorksheetFunction : public Object {
public:
    const MemberTable& members() const override;
};

} // namespace office::excel
