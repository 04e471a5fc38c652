#pragma once
// A header or footer as the file keeps it, one text with section codes ("&L…&C…&R…"), and the
// engine's three sections.

#include <array>
#include <string>
#include <string_view>

namespace office::files {

std::string joinSections(const std::string& left, const std::string& center, const std::string& right);
// Left, center, right. Text before any section code belongs to the center, as printing shows it.
std::array<std::string, 3> splitSections(std::string_view text);

} // namespace office::files
