#pragma once
// The Range member table is built in parts, one file per concern: where it is and what it holds
// (range.cpp), its formats (range_format.cpp).

#include "office/excel/range.h"

namespace office::excel {

MemberTableOf<Range>&& withFormatMembers(MemberTableOf<Range>&& table);

// The one value every cell of the area agrees on, or Null when they differ.
Variant uniformStyle(const SheetRef& ref, const calc::Range& area,
                     const std::function<Variant(const calc::Style&)>& read);

} // namespace office::excel
