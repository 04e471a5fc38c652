#pragma once
// The program's templates, built in code by the template builder and registered under their file
// names in the program folder; a file lying there wins.

#include "memory_templates.h"
#include "runner.h"

#include <string>
#include <string_view>

namespace scenario {

// The workbook templates and the word-processor templates of the program folder.
void addProgramTemplates(Harness& harness);
// The same, for the private office of --remote.
void addProgramTemplates(MemoryTemplates& files, const std::string& programFolder);
void addProgramTemplates(MemoryDocuments& files, const std::string& programFolder);

// A file of the program folder by name, as the context names it.
std::string programPath(const std::string& programFolder, std::string_view name);

} // namespace scenario
