#pragma once
// Whether a process the tests started still runs, and waiting for it to end.

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace testsupport {

// Whether the process runs (a zombie left to a parent that does not reap counts as gone).
inline bool processRuns(pid_t pid)
{
    if (pid <= 0 || ::kill(pid, 0) != 0) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'Z';
}

// Waits up to `limit` for the process to end; whether it has.
inline bool waitGone(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    for (auto waited = std::chrono::milliseconds(0); waited < limit && processRuns(pid);
         waited += std::chrono::milliseconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !processRuns(pid);
}

} // namespace testsupport
