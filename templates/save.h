#pragma once
// Writing a built template into the program folder.

#include "office/calc/workbook.h"
#include "templates/check.h"

#include <filesystem>

namespace templates {

// Saves the workbook as an OOXML template (the content type of a template, the given file name).
// Formula results are saved as they stand: calculate before saving.
void saveTemplate(const office::calc::Workbook& wb, const std::filesystem::path& file);

bool canSaveTemplates();

// A reader for workbooks whose formulas the engine parsed (built with the formula engine, or
// loaded from a file): their R1C1 text, the notation the check compares in.
FormulaReader engineFormulaReader(const office::calc::Workbook& wb);

} // namespace templates
