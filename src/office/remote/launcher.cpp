#include "office/remote/launcher.h"

#include "office/automation/error.h"
#include "office/remote/runtime_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace office::remote {

namespace {

[[noreturn]] void cannotStart(const std::string& why)
{
    raise(kCannotCreateObject, std::string(kCannotCreateObjectText) + " (" + why + ")");
}

} // namespace

void startDetached(const std::vector<std::string>& command)
{
    if (command.empty()) cannotStart("no office program is configured");
    std::vector<char*> argv;
    for (const auto& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) cannotStart(std::strerror(errno));
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        cannotStart(std::strerror(errno));
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execv(argv[0], argv.data());
        const int e = errno;
        [[maybe_unused]] auto n = ::write(report[1], &e, sizeof e);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int execError = 0;
    ssize_t got;
    do
        got = ::read(report[0], &execError, sizeof execError);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got == sizeof execError) cannotStart(command.front() + ": " + std::strerror(execError));
}

std::shared_ptr<Connection> connectOrStart(const StartOptions& options)
{
    if (auto c = Connection::open(options.folder, options.answerer)) return c;
    // The office makes its folder as it starts; a folder it could not use is said here, not after
    // the wait (a detached office has nobody to tell).
    try {
        prepareRuntimeFolder(options.folder);
    } catch (const RuntimeFolderError& e) {
        cannotStart(e.what());
    }
    startDetached(options.command);
    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    auto pause = std::chrono::milliseconds(2);
    for (;;) {
        try {
            if (auto c = Connection::open(options.folder, options.answerer)) return c;
        } catch (const Error&) {
            // an office on its way out refused us; the new one takes over shortly
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(options.timeout.count()) / 1000);
            cannotStart("weizhou-office did not answer within " + std::string(seconds) + " seconds");
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

} // namespace office::remote
