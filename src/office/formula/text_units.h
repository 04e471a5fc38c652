#pragma once
// Upper and lower case as the worksheet functions map them: Latin (with Latin-1 and Extended-A),
// Greek, Cyrillic and full-width Latin letters, not only ASCII as VB's UCase does.

#include <string>
#include <string_view>

namespace office::formula {

std::string upperText(std::string_view utf8);
std::string lowerText(std::string_view utf8);
std::u16string upperUnits(std::u16string_view s);

// Compares as the spreadsheet does: ignoring case. <0, 0, >0.
int compareTextIgnoringCase(std::string_view a, std::string_view b);

} // namespace office::formula
