#pragma once
// Writing a built template into the program folder. The file layer saves engine workbooks once its
// adapter to the engine exists; until then saveTemplate refuses with office::Error, and this is
// the one step the generator is missing.

#include "office/calc/workbook.h"

#include <filesystem>

namespace templates {

// Saves the workbook as an OOXML template (the content type of a template, the given file name).
void saveTemplate(const office::calc::Workbook& wb, const std::filesystem::path& file);

bool canSaveTemplates();

} // namespace templates
