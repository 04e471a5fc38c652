#include "platform/programs.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

// In the child, before exec: output appended to the file (or dropped when it cannot be opened),
// nothing read from our input.
void redirectOutput(const char* file)
{
    int out = open(file, O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (out < 0) out = open("/dev/null", O_WRONLY);
    const int in = open("/dev/null", O_RDONLY);
    if (in >= 0) {
        dup2(in, STDIN_FILENO);
        if (in > STDERR_FILENO) close(in);
    }
    if (out >= 0) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        if (out > STDERR_FILENO) close(out);
    }
}

bool start(const std::vector<std::string>& command, const char* outputFile)
{
    if (command.empty()) return false;
    std::vector<char*> argv;
    for (const auto& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The child reports a failed exec through a close-on-exec pipe; the grandchild runs the
    // program, so nothing is left to reap.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        close(report[0]);
        setsid();
        const pid_t grandchild = fork();
        if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
        if (outputFile) redirectOutput(outputFile);
        execvp(argv[0], argv.data());
        const int error = errno;
        (void)!write(report[1], &error, sizeof error);
        _exit(127);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n;
    while ((n = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}

// The desktop's opener for a help file when a handler is set for the type, else the viewer the
// set-up installs: xdg-open without a handler tries one browser after another and gives up.
constexpr const char* kOpenHelp =
    "if [ -n \"$(xdg-mime query default application/vnd.ms-htmlhelp)\" ]; then exec xdg-open \"$1\"; fi\n"
    "exec xchm \"$1\"";

} // namespace

bool startDetached(const std::vector<std::string>& command)
{
    return start(command, nullptr);
}

bool startDetachedWithOutput(const std::vector<std::string>& command, const std::string& outputFile)
{
    return start(command, outputFile.c_str());
}

std::string programLog()
{
    namespace fs = std::filesystem;
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    fs::path folder = state && *state ? fs::path(state) : fs::path(home ? home : "/tmp") / ".local/state";
    folder /= "weizhou";
    std::error_code error;
    fs::create_directories(folder, error);
    const auto self = fs::read_symlink("/proc/self/exe", error);
    return (folder / ((error ? std::string("weizhou") : self.filename().string()) + ".log")).string();
}

void openWithDesktop(const std::string& fileOrAddress)
{
    startDetachedWithOutput({"xdg-open", fileOrAddress}, programLog());
}

void openHelpFile(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error))
        startDetachedWithOutput({"/bin/sh", "-c", kOpenHelp, "weizhou-help", path}, programLog());
}

std::string programFolder()
{
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().string();
}

void enterHomeFolder()
{
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (home) (void)!chdir(home);
}

bool hasDisplay()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::string_view(platform).starts_with("offscreen")) return true;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

} // namespace platform
