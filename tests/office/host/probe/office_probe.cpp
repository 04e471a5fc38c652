// office_probe FOLDER [--raw]: attaches to the office in FOLDER as a program of whoever runs it,
// and prints "attached", or "error N: text". With --raw it skips the program's own check of the
// office's owner, greets the office over a bare connection and prints "answered" or "closed". The
// process tests run it as another user.

#include "office/automation/error.h"
#include "office/remote/runtime_folder.h"
#include "office/remote/socket.h"
#include "office/remote/wire.h"
#include "shell/remote_office.h"

#include <cstdio>
#include <cstring>

namespace {

int greetRaw(const std::string& folder)
{
    namespace remote = office::remote;
    remote::Fd fd = remote::connectTo(remote::socketPath(folder));
    if (!fd) {
        std::printf("cannot connect: %s\n", std::strerror(errno));
        return 1;
    }
    remote::Writer w;
    w.begin(remote::MessageType::Hello);
    w.u32(remote::kProtocolVersion);
    w.u32(0);
    w.end();
    remote::sendAll(fd.get(), w.bytes());
    std::puts(remote::readFrame(fd.get()) ? "answered" : "closed");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[2], "--raw") == 0) return greetRaw(argv[1]);
    if (argc != 2) return 2;
    try {
        shell::RemoteOffice office({argv[1], {}, {}, nullptr});
        office.attach().Version();
        std::puts("attached");
        return 0;
    } catch (const office::Error& e) {
        std::printf("error %d: %s\n", e.number(), e.description().c_str());
        return 1;
    }
}
