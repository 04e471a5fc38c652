#pragma once
// Names as the spreadsheet compares and checks them: sheet names and defined names are unique
// regardless of case.

#include <string>
#include <string_view>

namespace office::calc {

// Case-insensitive equality as the spreadsheet applies it to names: ASCII, Latin-1, Greek,
// Cyrillic and full-width Latin letters fold to one case; CJK has no case.
bool sameName(std::string_view a, std::string_view b);
std::string foldName(std::string_view name);

// A sheet name: not empty, at most 31 characters, none of : \ / ? * [ ], no apostrophe at either end.
bool validSheetName(std::string_view name);

// A defined name: starts with a letter, "_" or "\", then letters, digits, "_", "." or "\"; no
// blanks; not a cell address such as "A1" or "R1C1". Non-ASCII letters (CJK) are allowed.
bool validDefinedName(std::string_view name);

} // namespace office::calc
