#include "office/remote/socket.h"

#include "office/remote/wire.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace office::remote {

Fd& Fd::operator=(Fd&& o) noexcept
{
    if (this != &o) reset(o.release());
    return *this;
}

void Fd::reset(int fd)
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

namespace {

bool socketAddress(const std::string& path, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool readAll(int fd, std::uint8_t* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t got = ::recv(fd, p, n, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

std::optional<PeerCredentials> peerCredentials(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred)
        return std::nullopt;
    return PeerCredentials{cred.pid, cred.uid};
}

Fd listenAt(const std::string& path)
{
    sockaddr_un addr;
    if (!socketAddress(path, addr))
        throw std::system_error(ENAMETOOLONG, std::generic_category(), "socket path too long: " + path);
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) throw std::system_error(errno, std::generic_category(), "socket");
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0)
        throw std::system_error(errno, std::generic_category(), "bind " + path);
    if (::listen(fd.get(), 64) != 0)
        throw std::system_error(errno, std::generic_category(), "listen " + path);
    return fd;
}

Fd connectTo(const std::string& path)
{
    sockaddr_un addr;
    if (!socketAddress(path, addr)) {
        errno = ENAMETOOLONG;
        return Fd();
    }
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) return Fd();
    int rc;
    do
        rc = ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) return Fd();
    return fd;
}

bool sendAll(int fd, const std::string& bytes)
{
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    while (n > 0) {
        const ssize_t sent = ::send(fd, p, n, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        p += sent;
        n -= static_cast<std::size_t>(sent);
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> readFrame(int fd)
{
    std::uint8_t header[4];
    if (!readAll(fd, header, 4)) return std::nullopt;
    std::vector<std::uint8_t> payload(frameLength(header));
    if (!readAll(fd, payload.data(), payload.size())) return std::nullopt;
    return payload;
}

} // namespace office::remote
