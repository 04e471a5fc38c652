#pragma once
// LibreOffice as the tests run it. Several test programs start it at the same time, and on a
// shared machine so do the test runs of other work trees; under that load a start can fail, and a
// conversion LibreOffice could not do still ends with status 0 and no file. So the runs take a lock
// file, one at a time on the machine, each within a time limit, and a run that ends without the
// file it was asked for is made once more. What the tests check of the file is unchanged.

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

struct LibreOfficeRun
{
    int status = -1;
    std::string output; // what LibreOffice printed, of every attempt
};

// `command` starts LibreOffice (soffice with a profile of its own, or lo-recalc) and must write
// `expected`. The command runs without a shell prefix such as "cd": paths are absolute.
inline LibreOfficeRun runLibreOffice(const std::string& command, const std::filesystem::path& expected)
{
    constexpr int kAttempts = 2;
    constexpr const char* kTimeLimit = "timeout 120 "; // a run takes seconds; two fit in CTest's limit
    LibreOfficeRun r;
    const auto lockPath = std::filesystem::temp_directory_path() / "wz-libreoffice-tests.lock";
    const int lock = ::open(lockPath.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
    if (lock >= 0) ::flock(lock, LOCK_EX);
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        r.output += "attempt " + std::to_string(attempt) + ":\n";
        FILE* pipe = ::popen((kTimeLimit + command + " 2>&1").c_str(), "r");
        if (!pipe) continue;
        std::array<char, 4096> buffer{};
        std::size_t n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            r.output.append(buffer.data(), n);
        const int status = ::pclose(pipe);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r.status == 0 && std::filesystem::exists(expected)) break;
        if (r.status == 0) r.status = -2; // success reported, but no file
    }
    if (lock >= 0) ::close(lock); // releases the lock
    return r;
}

} // namespace testsupport
