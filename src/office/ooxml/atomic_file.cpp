#include "office/ooxml/failure.h"
#include "office/ooxml/package.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace office::ooxml {
namespace {

std::string systemText(int code)
{
    return std::strerror(code);
}

class FileDescriptor
{
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

// Removes the temporary file unless the save got as far as renaming it.
class TemporaryFile
{
  public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile()
    {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& path() const { return path_; }
    void keep() { path_.clear(); }

  private:
    std::string path_;
};

// ".<target name>.<8 hex digits>.tmp": the temporary files this code makes.
bool isOurTemporaryName(std::string_view name)
{
    constexpr std::size_t tail = 1 + 8 + 4; // ".xxxxxxxx.tmp"
    if (name.size() < 1 + 1 + tail || name.front() != '.' || !name.ends_with(".tmp")) return false;
    const std::string_view hex = name.substr(name.size() - tail + 1, 8);
    return name[name.size() - tail] == '.' &&
           hex.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// A save holds a lock on its temporary file until it is renamed; one that was killed mid-write
// left its file unlocked. Such leftovers of ours (same owner) are removed.
void removeStaleTemporaries(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        if (!isOurTemporaryName(e->d_name)) continue;
        const std::string path = folder + "/" + e->d_name;
        FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat st
        {
        };
        if (file.get() < 0 || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        if (::flock(file.get(), LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    }
    ::closedir(dir);
}

} // namespace

void saveFileAtomically(const std::string& path, std::string_view bytes)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    // Saving over a link writes the file it points to, as an in-place save would.
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    if (fs::is_directory(target, ec)) fail("Cannot save \"" + path + "\": it is a folder.");
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    struct stat old
    {
    };
    const bool existed = ::stat(target.c_str(), &old) == 0;

    // A new file gets the usual permissions (the umask applies through open); a replaced one keeps its own.
    std::random_device random;
    int fd = -1;
    std::string temporaryName;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", random());
        temporaryName = (folder / ("." + target.filename().string() + suffix)).string();
        fd = ::open(temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    existed ? (old.st_mode & 0777) : 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0)
        fail("Cannot save \"" + path + "\": cannot create a file in its folder (" + systemText(errno) + ").");
    FileDescriptor file(fd);
    TemporaryFile temporary(temporaryName);
    ::flock(file.get(), LOCK_EX); // marks the file as in use until it is renamed
    removeStaleTemporaries(folder.string());
    if (existed) ::fchmod(file.get(), old.st_mode & 07777);

    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(file.get(), bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("Cannot save \"" + path + "\": writing failed (" + systemText(errno) + ").");
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(file.get()) != 0)
        fail("Cannot save \"" + path + "\": flushing to disk failed (" + systemText(errno) + ").");
    if (::close(file.release()) != 0)
        fail("Cannot save \"" + path + "\": closing failed (" + systemText(errno) + ").");
    if (::rename(temporary.path().c_str(), target.c_str()) != 0)
        fail("Cannot save \"" + path + "\": replacing the file failed (" + systemText(errno) + ").");
    temporary.keep();

    // The rename itself is durable only once the folder is flushed.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::string readWholeFile(const std::string& path, std::uint64_t maxBytes)
{
    // Opened without waiting: opening a named pipe nobody writes to would block for good. What was
    // opened is checked, not the name, which may have changed in between.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) fail("Cannot open \"" + path + "\" (" + systemText(errno) + ").");
    struct stat st
    {
    };
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode))
        fail("Cannot open \"" + path + "\": it is not a regular file.");
    ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        fail("Cannot open \"" + path + "\": it is larger than " + std::to_string(maxBytes) + " bytes.");
    std::string data;
    data.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < data.size()) {
        const ssize_t n = ::read(file.get(), data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("Cannot read \"" + path + "\" (" + systemText(errno) + ").");
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    data.resize(got);
    return data;
}

} // namespace office::ooxml
