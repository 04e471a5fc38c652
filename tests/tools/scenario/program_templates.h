#pragma once
// The program's workbook templates, built in code by the template builder and registered under
// their file names in the program folder, for as long as workbooks cannot be loaded from files.

#include "memory_templates.h"
#include "runner.h"

#include <string>
#include <string_view>

namespace scenario {

void addProgramTemplates(Harness& harness);
// The same, for the private office of --remote.
void addProgramTemplates(MemoryTemplates& files, const std::string& programFolder);

// A file of the program folder by name, as the context names it.
std::string programPath(const std::string& programFolder, std::string_view name);

} // namespace scenario
