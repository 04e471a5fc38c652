#pragma once
// Applies one format change to an area of a sheet, unchecked. Whole columns (and the whole sheet)
// change the column formats, whole rows the row formats; where a row format and a column format
// would meet, the cell takes its own format so that what shows stays right. A bounded area gives
// each of its cells a format of its own.

#include "office/calc/sheet.h"
#include "office/calc/style.h"

namespace office::calc {

void restyle(Sheet& sheet, const Range& area, StyleRewriter& rewrite);

} // namespace office::calc
