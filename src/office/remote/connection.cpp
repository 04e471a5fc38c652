#include "office/remote/connection.h"

#include "office/automation/error.h"
#include "office/remote/runtime_folder.h"

#include <cerrno>
#include <unistd.h>

namespace office::remote {

// Numbers for this connection's proxies, and proxies for the office's numbers.
class Connection::Codec : public ObjectCodec
{
  public:
    explicit Codec(Connection& c) : c_(c) {}

    void write(Writer& w, const ObjectRef& object) override
    {
        auto* proxy = dynamic_cast<RemoteObject*>(object.get());
        // An object of another connection, or one of this program's own, means nothing to the office.
        if (!proxy || &proxy->connection() != &c_) raiseTypeMismatch();
        w.u64(proxy->id());
        w.text(proxy->className());
    }

    ObjectRef read(std::uint64_t id, std::string_view className) override { return c_.proxy(id, className); }

  private:
    Connection& c_;
};

struct Connection::Opened
{
    Fd fd;
    pid_t officePid;
    OfficeDialogs* answerer;
};

RemoteObject::RemoteObject(std::shared_ptr<Connection> connection, std::uint64_t id, const MemberTable& table)
    : connection_(std::move(connection)), id_(id), table_(table)
{
}

RemoteObject::~RemoteObject()
{
    connection_->release(id_, received_);
}

Variant RemoteObject::invoke(CallKind kind, std::string_view member, const Args& args, const Variant* value)
{
    return connection_->invoke(*this, kind, member, args, value);
}

Connection::Connection(Opened opened)
    : fd_(std::move(opened.fd)), officePid_(opened.officePid), answerer_(opened.answerer),
      codec_(std::make_unique<Codec>(*this))
{
}

Connection::~Connection() = default;

std::shared_ptr<Connection> Connection::open(const std::string& folder, OfficeDialogs* answerer)
{
    Fd fd = connectTo(socketPath(folder));
    if (!fd) return nullptr;
    // The other end must be this user's office: a socket another user managed to place is refused.
    const auto peer = peerCredentials(fd.get());
    if (!peer || peer->uid != ::geteuid())
        raise(kCannotCreateObject,
              std::string(kCannotCreateObjectText) + " (the office's socket belongs to another user)");
    auto c = std::make_shared<Connection>(Opened{std::move(fd), peer->pid, answerer});
    Writer w;
    w.begin(MessageType::Hello);
    w.u32(kProtocolVersion);
    w.u32(answerer ? kAnswersDialogs : 0);
    w.end();
    try {
        c->roundTrip(w.bytes());
    } catch (const Error& e) {
        // Closed at once: an office that is dying (killed a moment ago) or that refuses this
        // program. Either way no office serves it here.
        if (e.number() == kServerUnavailable) return nullptr;
        throw;
    }
    return c;
}

namespace {

// Attach, Create or IsRunning of a kind of application.
std::string kindRequest(MessageType type, std::string_view kind)
{
    Writer w;
    w.begin(type);
    w.text(kind);
    w.end();
    return w.bytes();
}

} // namespace

ObjectRef Connection::attach(std::string_view kind)
{
    return objectOrNothing(roundTrip(kindRequest(MessageType::Attach, kind)));
}

ObjectRef Connection::create(std::string_view kind)
{
    return objectOrNothing(roundTrip(kindRequest(MessageType::Create, kind)));
}

bool Connection::isRunning(std::string_view kind)
{
    const Variant v = roundTrip(kindRequest(MessageType::IsRunning, kind));
    return v.isBoolean() && v.boolean();
}

Variant Connection::showDialog(const DialogRequest& request)
{
    Writer w(codec_.get());
    w.begin(MessageType::ShowDialog);
    writeDialog(w, request);
    w.end();
    return roundTrip(w.bytes());
}

void Connection::commandStarts()
{
    sendNow(MessageType::CommandStarts);
}

void Connection::commandEnds(bool formOpen)
{
    sendNow(formOpen ? MessageType::CommandEndsAtForm : MessageType::CommandEnds);
}

void Connection::sendNow(MessageType type)
{
    Writer w;
    w.begin(type);
    w.end();
    send(w.bytes());
}

void Connection::send(const std::string& frames)
{
    if (!fd_) lost();
    std::string out = std::move(pendingReleases_);
    pendingReleases_.clear();
    out += frames;
    if (!sendAll(fd_.get(), out)) lost();
}

Variant Connection::invoke(const RemoteObject& target, CallKind kind, std::string_view member,
                           const Args& args, const Variant* value)
{
    Writer w(codec_.get());
    try {
        w.begin(MessageType::Invoke);
        w.objectValue(target.id(), target.className());
        w.u8(static_cast<std::uint8_t>(kind));
        w.text(member);
        w.args(args);
        w.u8(value ? 1 : 0);
        if (value) w.variant(*value);
        w.end();
    } catch (const ProtocolError&) {
        raise(kOutOfMemory, std::string(kOutOfMemoryText)); // too large to send: nothing was sent
    }
    return roundTrip(w.bytes());
}

void Connection::release(std::uint64_t id, std::uint32_t count) noexcept
{
    auto it = proxies_.find(id);
    if (it != proxies_.end() && it->second.expired()) proxies_.erase(it);
    if (!fd_) return;
    try {
        Writer w;
        w.begin(MessageType::Release);
        w.u64(id);
        w.u32(count);
        w.end();
        pendingReleases_ += w.bytes();
    } catch (...) {
        // out of memory: the reference stays counted until the connection closes
    }
}

ObjectRef Connection::proxy(std::uint64_t id, std::string_view className)
{
    if (auto it = proxies_.find(id); it != proxies_.end())
        if (auto live = it->second.lock()) {
            ++live->received_;
            return live;
        }
    auto table = tables_.find(className);
    if (table == tables_.end())
        table = tables_.emplace(std::string(className), std::make_unique<MemberTable>(std::string(className)))
                    .first;
    auto p = std::make_shared<RemoteObject>(shared_from_this(), id, *table->second);
    proxies_[id] = p;
    return p;
}

void Connection::lost()
{
    fd_.reset();
    pendingReleases_.clear();
    raise(kServerUnavailable, std::string(kServerUnavailableText));
}

Variant Connection::roundTrip(const std::string& frames)
{
    send(frames);
    // What an answerer of the office's dialogs threw: it ends the call here as it would in-process.
    std::exception_ptr dialogFailure;
    for (;;) {
        Reply reply;
        try {
            auto frame = readFrame(fd_.get());
            if (!frame) lost();
            reply = decodeReply(*frame, *codec_);
        } catch (const ProtocolError&) {
            lost();
        }
        switch (reply.type) {
        case MessageType::Result:
            if (dialogFailure) std::rethrow_exception(dialogFailure);
            return std::move(reply.value);
        case MessageType::Failure:
            if (dialogFailure) std::rethrow_exception(dialogFailure);
            raise(reply.number, std::move(reply.description));
        case MessageType::DialogCall: {
            Writer w(codec_.get());
            auto failed = [&](std::string_view why) {
                dialogFailure = std::current_exception();
                w.clear();
                w.begin(MessageType::DialogFailed);
                w.text(why);
                w.end();
            };
            try {
                const Variant answer = answerer_ ? answerDialog(*answerer_, reply.dialog) : Variant();
                w.begin(MessageType::DialogReply);
                w.variant(answer);
                w.end();
            } catch (const std::exception& e) {
                failed(e.what());
            } catch (...) {
                failed("the dialog was not answered");
            }
            if (!sendAll(fd_.get(), w.bytes())) lost();
            break;
        }
        default:
            lost();
        }
    }
}

} // namespace office::remote
