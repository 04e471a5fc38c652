#pragma once
// Starting other programs of the system: the report-template tool from the program folder.

#include "platform/programs.h"
#include "shell/context.h"

#include <functional>
#include <string>
#include <vector>

namespace shell {

using StartProgram = std::function<bool(const std::vector<std::string>&)>;

// Asks before starting "范稿" from the program folder; start is how the program is started
// (platform::startDetached by default). A program that is missing or fails to start shows nothing.
void OpenReportTemplateTool(Context& cx, const StartProgram& start = platform::startDetached);

} // namespace shell
