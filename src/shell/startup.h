#pragma once
// Start-up of the main program, before the main window shows.

#include "shell/context.h"

namespace shell {

// A running spreadsheet application is taken as it is; otherwise a new one gets one empty
// workbook and is made visible (the office is started when it does not run). Each step is skipped
// when it fails and the next one runs: a failed Add still shows the application.
void StartUp(Context& cx);

} // namespace shell
