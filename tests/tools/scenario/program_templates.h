#pragma once
// The program's workbook templates, built in code by the template builder and registered under
// their file names in the program folder, for as long as workbooks cannot be loaded from files.

#include "runner.h"

namespace scenario {

void addProgramTemplates(Harness& harness);

} // namespace scenario
