#pragma once
// Starting other programs and opening files with the desktop's handler.

#include <string>
#include <vector>

namespace platform {

// Starts a program detached (its own session, nothing waited for, nothing kept); false when it
// could not be started.
bool startDetached(const std::vector<std::string>& command);
// The same, with the program's output appended to a file (created when missing) instead of ours.
bool startDetachedWithOutput(const std::vector<std::string>& command, const std::string& outputFile);

// This program's log, $XDG_STATE_HOME/weizhou/<program>.log (~/.local/state when XDG_STATE_HOME is
// unset): what the helpers started for the desktop print goes there, not to the user's terminal.
std::string programLog();

// Opens a file or an address with the desktop's handler (xdg-open).
void openWithDesktop(const std::string& fileOrAddress);
// Opens a help file (.chm) with the desktop's handler when the desktop knows one for it, else with
// xchm; a missing file opens nothing.
void openHelpFile(const std::string& path);

// The folder of the running executable ("." where it cannot be read): the program's templates and
// help files lie beside it.
std::string programFolder();

// Makes the user's home folder ($HOME, else the password database's) the current folder, so that a
// program started from a terminal in some other folder (a source checkout) works in the same place
// as one started from the desktop's menu.
void enterHomeFolder();

// Whether a window can be shown: a display is set, or Qt's offscreen platform is asked for.
bool hasDisplay();

} // namespace platform
