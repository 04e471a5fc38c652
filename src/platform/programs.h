#pragma once
// Starting other programs and opening files with the desktop's handler.

#include <string>
#include <vector>

namespace platform {

// Starts a program detached (its own session, nothing waited for, nothing kept); false when it
// could not be started.
bool startDetached(const std::vector<std::string>& command);

// Opens a file or an address with the desktop's handler (xdg-open); a missing file opens nothing.
void openWithDesktop(const std::string& fileOrAddress);
void openHelpFile(const std::string& path);

// The folder of the running executable ("." where it cannot be read): the program's templates and
// help files lie beside it.
std::string programFolder();

// Whether a window can be shown: a display is set, or Qt's offscreen platform is asked for.
bool hasDisplay();

} // namespace platform
