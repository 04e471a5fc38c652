#pragma once
// An X server of a test's own (Xvfb), with a window manager (openbox) on it when asked for; while
// it runs, DISPLAY names it and the Qt platform is left to choose X. Stopped when dropped.

#include "support/outside_tools.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hosttest {

inline bool onPath(const char* program)
{
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The id of the shown window of that name, waiting up to ten seconds; "" when none shows.
inline std::string shownWindow(const std::string& name)
{
    for (int i = 0; i < 100; ++i) {
        const std::string out =
            testsupport::commandOutput("xdotool search --onlyvisible --name '" + name + "' 2>/dev/null");
        if (!out.empty()) return out.substr(0, out.find('\n'));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
}

class VirtualDisplay
{
  public:
    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay()
    {
        stop(windowManager_);
        stop(server_);
    }

    // The display's name (":5"), or "" when the server did not start.
    std::string start(const std::string& screen, bool windowManager)
    {
        int fds[2];
        if (::pipe(fds) != 0) return {};
        server_ = ::fork();
        if (server_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            quiet(false);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // the server writes its display number once it is ready
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (server_ > 0 && ::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.empty()) return {};
        name_ = ":" + number;
        ::setenv("DISPLAY", name_.c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("QT_QPA_PLATFORM");
        if (windowManager) {
            windowManager_ = ::fork();
            if (windowManager_ == 0) {
                quiet(true);
                ::execlp("openbox", "openbox", static_cast<char*>(nullptr));
                ::_exit(127);
            }
            if (!windowManagerRuns()) return {};
        }
        return name_;
    }

    const std::string& name() const { return name_; }

  private:
    // Waits (up to 10 s) until the window manager has announced itself on the root window, as
    // every window manager of the standard does, so that the first window is already framed.
    static bool windowManagerRuns()
    {
        for (int i = 0; i < 200; ++i) {
            if (std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    static void quiet(bool output)
    {
        const int null = ::open("/dev/null", O_WRONLY);
        if (output) ::dup2(null, 1);
        ::dup2(null, 2);
    }
    static void stop(pid_t pid)
    {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        for (int i = 0; i < 500 && ::waitpid(pid, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (::waitpid(pid, nullptr, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    pid_t server_ = 0, windowManager_ = 0;
    std::string name_;
};

} // namespace hosttest
