#pragma once
// Starting other programs of the system: the report-template tool from the program folder.

#include "shell/context.h"

#include <functional>
#include <string>
#include <vector>

namespace shell {

// Starts a program detached (its own session, nothing waited for, nothing kept); false when it
// could not be started.
bool startDetached(const std::vector<std::string>& command);

// Asks before starting "范稿" from the program folder; start is how the program is started
// (startDetached by default). A program that is missing or fails to start shows nothing.
void OpenReportTemplateTool(
    Context& cx, const std::function<bool(const std::vector<std::string>&)>& start = startDetached);

} // namespace shell
