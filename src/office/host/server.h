#pragma once
// The office's server: the socket in the office's folder, the connections of the programs, and
// their calls, served one at a time, each whole before the next begins.
//
// Every connection is checked when it arrives: a peer of another user is closed before it can
// send anything. Each frame is decoded whole before anything is done with it; a malformed one
// closes its connection and changes nothing. The objects handed to a connection are counted per
// connection; when a program goes (exits, is killed), its references go with it, and its running
// command, if any, ends. Instances made by automation that nobody needs any more end after each
// request; the process is done when no instance is left and no program is connected.

#include "office/host/dialog_router.h"
#include "office/host/handle_table.h"
#include "office/host/kinds.h"
#include "office/remote/socket.h"

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

namespace office::host {

// Another office already serves this folder.
struct AlreadyRunning : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Raises the process's soft limit of open descriptors to its hard limit: each connection takes one.
void raiseDescriptorLimit();

class Server
{
  public:
    // Prepares the folder (mode 0700), takes the office's lock and listens on its socket. Throws
    // AlreadyRunning when another office holds the folder, remote::RuntimeFolderError or
    // std::system_error when it cannot be set up.
    Server(Registry& registry, std::shared_ptr<DialogRouter> dialogs, std::string folder);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Waits up to `timeout` for something to do and does it: new connections, whole requests.
    void serveOnce(std::chrono::milliseconds timeout);
    // Nothing is left to serve: no instance runs and no program is connected (and one has been,
    // or the first has not come within the start-up grace).
    bool finished() const;
    // Serves until finished() or until stop() (a signal handler may call it).
    void run();
    static void stop();
    // Whether stop() was called (an event loop that is not ours ends then).
    static bool stopping();

    // For an event loop that is not ours (the windows'): the descriptors to watch for reading;
    // call serveOnce(0) when one is readable.
    std::vector<int> descriptors() const;

    std::size_t connections() const { return clients_.size(); }
    // What all connections together may hold of frames not yet whole; past it, the connection
    // holding most is closed (a small frame is always read).
    void boundUnfinishedFrames(std::size_t bytes) { unfinishedBound_ = bytes; }
    // The processes of the programs whose commands run now.
    std::vector<pid_t> commandingPrograms() const;
    // A private office (a test's) ends with its last program, whatever it still holds, so that a
    // program that dies never leaves it behind.
    void endWithLastProgram() { endWithLastProgram_ = true; }
    // What the office does before it serves a program's call or the start of its command (not a
    // call nested in a dialog's answer): the windows end the user's entry in progress, so that the
    // call sees it. It may wait for the user.
    void beforeCalls(std::function<void()> f) { beforeCalls_ = std::move(f); }
    // What the office does once a program's call is done, before it answers: the windows come
    // forward as the call asked, so that they never cover a window the program shows after it.
    void afterCalls(std::function<void()> f) { afterCalls_ = std::move(f); }

  private:
    struct Client;
    class CallerDialogs;

    void accept();
    void readFrom(Client& c);
    void reserveFrame(Client& c);
    // Closes connections, most unfinished bytes first, until all hold no more than the bound;
    // false when `reader` itself was closed.
    bool keepWithinBound(Client& reader);
    static std::size_t unfinishedOf(const Client& c);
    static bool holdsSmallFrame(const Client& c);
    void serveFrames(Client& c);
    void serve(Client& c, std::span<const std::uint8_t> payload);
    void execute(Client& c, remote::Request& q);
    bool reply(Client& c, const remote::Writer& w);
    void replyFailure(Client& c, int number, const std::string& description);
    void drop(Client& c);
    void sweep();
    bool anyHeld(const std::function<bool(Object&)>& test) const;
    void commandStarted(Client& c);
    void commandEnded(Client& c, bool formOpen = false);
    // The next whole frame of a client, waiting for it when `block`; nothing once it is gone.
    std::optional<std::vector<std::uint8_t>> nextFrame(Client& c, bool block);

    Registry& registry_;
    std::shared_ptr<DialogRouter> dialogs_;
    std::string folder_;
    remote::Fd lock_;
    remote::Fd listen_;
    std::vector<std::unique_ptr<Client>> clients_;
    int runningCommands_ = 0;
    bool servedSomeone_ = false;
    // No descriptor was left for the last connection offered: the listening socket is not watched
    // until a connection closes, so that the office does not spin on a connection it cannot take.
    bool acceptPaused_ = false;
    std::size_t unfinished_ = 0; // bytes of frames not yet whole, all connections together
    std::size_t unfinishedBound_ = 256u << 20;
    bool endWithLastProgram_ = false;
    std::function<void()> beforeCalls_;
    std::function<void()> afterCalls_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

} // namespace office::host
