#pragma once
// Unix stream sockets as the office's protocol uses them: listening, connecting, the peer's
// credentials, and whole frames written and read.

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace office::remote {

// Owns a file descriptor.
class Fd
{
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& o) noexcept : fd_(o.release()) {}
    Fd& operator=(Fd&& o) noexcept;
    ~Fd() { reset(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd = -1);

  private:
    int fd_ = -1;
};

struct PeerCredentials
{
    pid_t pid = 0;
    uid_t uid = 0;
};

// The process at the other end of a connected socket, as the kernel recorded it.
std::optional<PeerCredentials> peerCredentials(int fd);

// A listening socket at `path` (which must not exist); throws std::system_error.
Fd listenAt(const std::string& path);
// A connection to the socket at `path`; an empty Fd with errno set when nobody listens there.
Fd connectTo(const std::string& path);

// Writes every byte; false when the peer is gone.
bool sendAll(int fd, const std::string& bytes);
// Reads one whole frame (its payload); nothing when the peer closed the connection or the read
// failed. A length over the limit raises ProtocolError.
std::optional<std::vector<std::uint8_t>> readFrame(int fd);

} // namespace office::remote
