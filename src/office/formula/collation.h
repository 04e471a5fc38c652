#pragma once
// The order of text in comparisons, criteria and sorted lookups: the zh-CN collation (Chinese by
// pinyin, after punctuation, digits and Latin letters), blind to case as the spreadsheet is.

#include <string_view>

namespace office::formula {

// <0, 0, >0. Texts equal ignoring case are 0; texts the collation cannot tell apart but that differ
// otherwise (full-width and half-width forms) keep a fixed order, so that only equal text is equal.
int compareTextInOrder(std::string_view a, std::string_view b);

} // namespace office::formula
