#pragma once
// Starting weizhou-office for a program that needs it: a detached process (its own session, not
// the program's child) that outlives the program, and a bounded wait for its socket.

#include "office/remote/connection.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace office::remote {

// Starts `command` (the program and its arguments) detached. Throws office::Error 429 naming the
// program when it cannot be started.
void startDetached(const std::vector<std::string>& command);

struct StartOptions
{
    std::string folder;               // the office's folder
    std::vector<std::string> command; // weizhou-office and its arguments
    std::chrono::milliseconds timeout{10000};
    OfficeDialogs* answerer = nullptr;
};

// A connection to the office in options.folder, starting it first when none runs. Throws
// office::Error 429 when it does not answer within the timeout.
std::shared_ptr<Connection> connectOrStart(const StartOptions& options);

} // namespace office::remote
