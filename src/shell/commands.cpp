#include "shell/commands.h"

#include "office/automation/error.h"

#include <exception>
#include <stdexcept>

namespace shell {

void CommandTable::add(std::string name, Command command)
{
    if (name.empty() || !command) throw std::logic_error("a command needs a name and a procedure");
    if (commands_.contains(name)) throw std::logic_error("command registered twice: " + name);
    commands_.emplace(std::move(name), std::move(command));
}

bool CommandTable::contains(std::string_view name) const
{
    return commands_.find(name) != commands_.end();
}

std::vector<std::string> CommandTable::names() const
{
    std::vector<std::string> out;
    out.reserve(commands_.size());
    for (const auto& [name, command] : commands_)
        out.push_back(name);
    return out;
}

CommandRun CommandTable::run(std::string_view name, Context& cx) const
{
    auto it = commands_.find(name);
    if (it == commands_.end()) return {CommandRun::Outcome::Unknown, "no command named " + std::string(name)};
    const Command& command = it->second;
    // The office's windows take no input while the command runs; telling it may fail (no office
    // runs, or it went away), which the command's own calls then meet.
    runAtBoundary([&] { cx.office().commandStarts(); });
    CommandRun run = runAtBoundary([&] { command(cx); });
    runAtBoundary([&] { cx.office().commandEnds(cx.ui().hasOpenForms()); });
    return run;
}

CommandRun runAtBoundary(const std::function<void()>& handler)
{
    try {
        handler();
        return {};
    } catch (const office::Error& e) {
        return {CommandRun::Outcome::EndedByFailure,
                "error " + std::to_string(e.number()) + ": " + e.description()};
    } catch (const std::exception& e) {
        return {CommandRun::Outcome::EndedByFailure, e.what()};
    } catch (...) {
        return {CommandRun::Outcome::EndedByFailure, "unknown failure"};
    }
}

std::optional<std::string_view> hotkeyCommand(char key)
{
    switch (key) {
    case 'D':
    case 'd':
        return kToggleTableVisibility;
    case 'E':
    case 'e':
        return kInsertTableRow;
    case 'R':
    case 'r':
        return kDeleteTableRow;
    case 'B':
    case 'b':
        return kOpenHelpFile;
    default:
        return std::nullopt;
    }
}

} // namespace shell
