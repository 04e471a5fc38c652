#pragma once
// Recognises a full date typed as text: yyyy-m-d, yyyy/m/d or yyyy年m月d日, optionally followed by
// a blank and a time h:mm or h:mm:ss. Nothing else is a date ("1-2", "3/5", "2008-13-1").
// Returns the OLE serial (VB's Date), as the shared VB runtime helper of the same shape does, so
// that one can replace the other.

#include <optional>
#include <string_view>

namespace office::calc {

std::optional<double> parseDateText(std::string_view text);

} // namespace office::calc
