#pragma once
// A program's connection to weizhou-office, and the proxies that stand for the office's objects.
//
// A proxy is an office::Object whose invoke() sends (object, member, kind, arguments) and returns
// the office's answer, so the typed handles (xl::Range, …) work on it unchanged. Failures arrive as
// the office's own office::Error. Once the office is gone (killed, or the connection broken) every
// call through this connection fails with error 462, and the connection stays dead: a new one is
// opened for the next attach.
//
// Calls are synchronous and single-threaded, as a program's commands make them.

#include "office/automation/dialogs.h"
#include "office/automation/object.h"
#include "office/remote/socket.h"
#include "office/remote/wire.h"

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace office::remote {

class Connection;

class RemoteObject final : public Object
{
  public:
    RemoteObject(std::shared_ptr<Connection> connection, std::uint64_t id, const MemberTable& table);
    ~RemoteObject() override;

    Variant invoke(CallKind kind, std::string_view member, const Args& args, const Variant* value) override;
    const MemberTable& members() const override { return table_; }

    std::uint64_t id() const { return id_; }
    const Connection& connection() const { return *connection_; }

  private:
    friend class Connection;
    std::shared_ptr<Connection> connection_;
    std::uint64_t id_;
    std::uint32_t received_ = 1; // references the office counts for this proxy
    const MemberTable& table_;   // empty: only the class name, for messages
};

class Connection : public std::enable_shared_from_this<Connection>
{
  public:
    // Connects to the office whose socket is in `folder`. Nothing when no office serves there (none
    // listens, or it closes the connection at once); office::Error 429 when the socket is another
    // user's or the office speaks another protocol. `answerer`, when given, answers the office's
    // dialogs for the calls made here (the scripted user interface of tests); without it the
    // office shows its own.
    static std::shared_ptr<Connection> open(const std::string& folder, OfficeDialogs* answerer = nullptr);

    struct Opened; // what open() hands the constructor
    explicit Connection(Opened opened);
    ~Connection();

    // GetObject: the first running instance of the kind; office::Error 429 when none runs.
    ObjectRef attach(std::string_view kind);
    // CreateObject: a new instance of the kind.
    ObjectRef create(std::string_view kind);
    // Whether an instance of the kind runs (visible or not).
    bool isRunning(std::string_view kind);
    // Shows one of the office's own dialogs and returns its answer (see wire.h).
    Variant showDialog(const DialogRequest& request);
    // A command of the program starts or ends: the office's windows take no input in between.
    void commandStarts();
    // formOpen: the program shows a form of its own, which keeps the keyboard.
    void commandEnds(bool formOpen = false);

    bool alive() const { return static_cast<bool>(fd_); }
    pid_t officePid() const { return officePid_; }
    // Ends the connection; the office releases what it held for it.
    void close() { fd_.reset(); }

  private:
    friend class RemoteObject;
    class Codec;

    Variant invoke(const RemoteObject& target, CallKind kind, std::string_view member, const Args& args,
                   const Variant* value);
    void release(std::uint64_t id, std::uint32_t count) noexcept;
    Variant roundTrip(const std::string& frames);
    void sendNow(MessageType type);
    // Sends the frames after the releases that wait for the next request.
    void send(const std::string& frames);
    ObjectRef proxy(std::uint64_t id, std::string_view className);
    [[noreturn]] void lost();

    Fd fd_;
    pid_t officePid_;
    OfficeDialogs* answerer_;
    std::unique_ptr<Codec> codec_;
    std::unordered_map<std::uint64_t, std::weak_ptr<RemoteObject>> proxies_;
    std::map<std::string, std::unique_ptr<MemberTable>, std::less<>> tables_;
    std::string pendingReleases_; // Release frames, sent ahead of the next request
};

} // namespace office::remote
