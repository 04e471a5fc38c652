#include "program_commands.h"

#include "fieldtool/form1.h"

namespace scenario {

void registerToolCommands(shell::CommandTable& table)
{
    table.add("范稿", [](shell::Context& cx) { fieldtool::ShowForm1(cx, [](const std::string&) {}); });
}

} // namespace scenario
