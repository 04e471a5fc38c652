#pragma once
// Text as the worksheet functions count it: in UTF-16 units (a Chinese character is one, a
// character outside the basic plane two), with case mapping for the common alphabets.

#include <string>
#include <string_view>

namespace office::formula {

std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16); // a lone surrogate becomes U+FFFD

std::size_t utf16Length(std::string_view utf8);

std::string upperText(std::string_view utf8);
std::string lowerText(std::string_view utf8);
std::u16string upperUnits(std::u16string_view s);

// Compares as the spreadsheet does: ignoring case. <0, 0, >0.
int compareTextIgnoringCase(std::string_view a, std::string_view b);

} // namespace office::formula
