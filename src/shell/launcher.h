#pragma once
// Starting other programs of the system: the report-template tool from the program folder.

#include "platform/programs.h"
#include "shell/context.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

using StartProgram = std::function<bool(const std::vector<std::string>&)>;

// Files of the program folder that the main program starts or opens: the report-template tool
// (管理范稿), the office (at start-up and whenever a command needs it) and the help file (帮助).
inline constexpr std::string_view kReportTemplateTool = "范稿";
inline constexpr std::string_view kOfficeProgram = "weizhou-office";
inline constexpr std::string_view kHelpFile = "help_a.chm";

// How a program starts the office of the program folder for its calls: waiting for them, with no
// window of its own until a program asks for one.
inline std::vector<std::string> officeCommand(const std::string& programFolder)
{
    return {programFolder + "/" + std::string(kOfficeProgram), "--automation"};
}

// Asks before starting "范稿" from the program folder; start is how the program is started
// (platform::startDetached by default). A program that is missing or cannot run is named in one
// message box.
void OpenReportTemplateTool(Context& cx, const StartProgram& start = platform::startDetached);

} // namespace shell
