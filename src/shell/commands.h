#pragma once
// The command table: every command of the program under its procedure name (`AddPages`,
// `ToggleTableVisibility`, …), each a procedure that takes the Context and nothing else. The menu,
// the toolbar, the hotkeys and the scenario runner all reach commands through one table, and run
// them at an event boundary: nothing a command throws ends the program.

#include "shell/context.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

using Command = std::function<void(Context&)>;

struct CommandRun {
    enum class Outcome {
        Completed,      // ran to its end
        EndedByFailure, // something it threw ended it (silently, as far as the user sees)
        Unknown         // no command of that name
    };
    Outcome outcome = Outcome::Completed;
    std::string failure; // what ended it, for logs and transcripts; never shown to the user

    bool completed() const { return outcome == Outcome::Completed; }
};

class CommandTable {
public:
    // Registers a command; a name registered twice is a programming error (std::logic_error).
    void add(std::string name, Command command);
    bool contains(std::string_view name) const;
    // Procedure names in alphabetical order.
    std::vector<std::string> names() const;

    // Runs the command at its boundary.
    CommandRun run(std::string_view name, Context& cx) const;

private:
    std::map<std::string, Command, std::less<>> commands_;
};

// Runs any handler at an event boundary, reporting what ended it.
CommandRun runAtBoundary(const std::function<void()>& handler);

// The global hotkeys (Ctrl+D, Ctrl+E, Ctrl+R, Ctrl+B) and the procedure each runs; nullopt for
// any other key. Letters in either case.
std::optional<std::string_view> hotkeyCommand(char key);

// The procedure names of the hotkeys, also registered under these names by their commands.
inline constexpr std::string_view kToggleTableVisibility = "ToggleTableVisibility";
inline constexpr std::string_view kInsertTableRow = "InsertTableRow";
inline constexpr std::string_view kDeleteTableRow = "DeleteTableRow";
inline constexpr std::string_view kOpenHelpFile = "OpenHelpFile";

} // namespace shell
