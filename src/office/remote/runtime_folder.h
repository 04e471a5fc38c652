#pragma once
// The registry of the running office: one folder per user holding the office's socket and its
// lock. $XDG_RUNTIME_DIR/weizhou-office when that variable is set, else ~/.weizhou-office: never
// a folder under the shared temporary folder, where another user could make it first.

#include <stdexcept>
#include <string>

namespace office::remote {

struct RuntimeFolderError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The user's folder (not made here).
std::string defaultRuntimeFolder();

// Makes the folder with mode 0700 when it is missing (its parent must exist), and otherwise
// checks that it is a real folder (not a link) owned by this user; a folder others could enter is
// narrowed to 0700. Throws RuntimeFolderError when it cannot be made safe.
void prepareRuntimeFolder(const std::string& folder);

std::string socketPath(const std::string& folder);
std::string lockPath(const std::string& folder);

} // namespace office::remote
