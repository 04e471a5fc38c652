#pragma once
// How the file layer reports a problem: an office::Error with the spreadsheet object model's number
// and a description that names the file part at fault.

#include <string>

namespace office::ooxml {

[[noreturn]] void fail(std::string description);

} // namespace office::ooxml
