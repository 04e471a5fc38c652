#pragma once
// What the office's own 打开 tells the user when a file does not open: in Chinese, naming the file
// and what to do, in place of the object model's description (which programs read as it is).

#include <string>

namespace office::windows {

// The message for a failed open of `path`, whose failure the object model described as
// `description`.
std::string openFailureMessage(const std::string& path, const std::string& description);

} // namespace office::windows
