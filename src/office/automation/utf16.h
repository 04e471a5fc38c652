#pragma once
// UTF-8 ⇄ UTF-16 for the VB text helpers, which count and slice in UTF-16 units as VB does.
// Invalid UTF-8 never fails: each bad byte reads as U+FFFD. A lone surrogate (half of a pair cut
// by Left or Mid) is written back as U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace office {

std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);
// The number of UTF-16 units of a UTF-8 text, without converting it.
std::size_t utf16Length(std::string_view utf8);

} // namespace office
