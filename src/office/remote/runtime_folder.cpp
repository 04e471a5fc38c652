#include "office/remote/runtime_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace office::remote {

namespace {

std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    throw RuntimeFolderError("neither XDG_RUNTIME_DIR nor a home folder is known");
}

[[noreturn]] void fail(const std::string& folder, const std::string& why)
{
    throw RuntimeFolderError("the office's folder " + folder + " " + why);
}

} // namespace

std::string defaultRuntimeFolder()
{
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run)
        return std::string(run) + "/weizhou-office";
    return homeFolder() + "/.weizhou-office";
}

void prepareRuntimeFolder(const std::string& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        fail(folder, "cannot be made: " + std::string(std::strerror(errno)));
    struct stat st
    {
    };
    if (::lstat(folder.c_str(), &st) != 0)
        fail(folder, "cannot be read: " + std::string(std::strerror(errno)));
    if (!S_ISDIR(st.st_mode)) fail(folder, "is not a folder");
    if (st.st_uid != ::geteuid()) fail(folder, "belongs to another user");
    if ((st.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0)
        fail(folder, "cannot be closed to other users: " + std::string(std::strerror(errno)));
}

std::string socketPath(const std::string& folder)
{
    return folder + "/office.sock";
}

std::string lockPath(const std::string& folder)
{
    return folder + "/office.lock";
}

} // namespace office::remote
