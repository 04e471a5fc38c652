#include "office/host/server.h"

#include "office/automation/error.h"
#include "office/excel/office_dialog_host.h"
#include "office/remote/runtime_folder.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace office::host {

using remote::MessageType;

namespace {

volatile std::sig_atomic_t stopRequested = 0;

// How long a first program may take to connect to an office started for it.
constexpr auto kStartGrace = std::chrono::seconds(10);
// How deep a program may nest calls inside the answers to the office's dialogs.
constexpr int kMaxDepth = 8;
// The room a connection keeps for its frames once they are served; a larger one is given back.
constexpr std::size_t kKeptRoom = 1u << 20;
// A frame up to this size is always read and served, whatever others hold unfinished.
constexpr std::size_t kSmallFrame = 64u << 10;

// The office's own dialogs, as a program asks for them (ShowDialog).
class OwnDialogs : public OfficeDialogs
{
  public:
    explicit OwnDialogs(excel::DialogHost& host) : host_(host) {}
    std::optional<std::string> openFile(const FileDialogRequest& r) override
    {
        return host_.openFile({r.initialName, r.filter, r.title, r.folder});
    }
    std::optional<std::string> saveAsFile(const FileDialogRequest& r) override
    {
        return host_.saveAsFile({r.initialName, r.filter, r.title, r.folder});
    }
    ReplaceAnswer confirmReplace(const std::string& path) override
    {
        switch (host_.confirmReplace(path)) {
        case excel::ReplaceAnswer::Yes:
            return ReplaceAnswer::Yes;
        case excel::ReplaceAnswer::No:
            return ReplaceAnswer::No;
        case excel::ReplaceAnswer::Cancel:
            break;
        }
        return ReplaceAnswer::Cancel;
    }
    bool updateLinks(const std::string& workbook) override { return host_.updateLinks(workbook); }
    void fileNotice(const std::string& workbook, const std::string& text) override
    {
        host_.fileNotice(workbook, text);
    }
    void printPreview(const PrintPreviewRequest& r) override
    {
        excel::PrintRequest request;
        request.workbook = r.title;
        host_.printPreview(request);
    }

  private:
    excel::DialogHost& host_;
};

} // namespace

struct Server::Client
{
    remote::Fd fd;
    pid_t pid = 0;
    bool greeted = false;
    bool answersDialogs = false;
    bool gone = false;
    bool closedByPeer = false;
    int commands = 0; // announced and not yet ended
    int depth = 0;    // calls in progress (nested inside dialog answers)
    std::vector<std::uint8_t> in;
    std::size_t inStart = 0;
    HandleTable handles;
};

// A program's answers to the office's dialogs: the question goes to the program, which answers it
// (and may make calls of its own meanwhile) before the call that asked goes on.
class Server::CallerDialogs : public remote::RemoteDialogs
{
  public:
    CallerDialogs(Server& s, Client& c) : s_(s), c_(c) {}

  private:
    [[noreturn]] void gone() { raise(remote::kServerUnavailable, "The program that called went away"); }

    Variant ask(const remote::DialogRequest& d) override
    {
        remote::Writer w(&c_.handles);
        w.begin(MessageType::DialogCall);
        remote::writeDialog(w, d);
        w.end();
        if (!s_.reply(c_, w)) gone();
        for (;;) {
            std::optional<std::vector<std::uint8_t>> frame;
            remote::Request q;
            try {
                frame = s_.nextFrame(c_, true);
                if (!frame) gone();
                q = remote::decodeRequest(*frame, c_.handles);
            } catch (const remote::ProtocolError&) {
                s_.drop(c_);
                gone();
            }
            if (q.type == MessageType::DialogReply) return q.answer;
            if (q.type == MessageType::DialogFailed) raise(remote::kAutomationError, q.failure);
            try {
                s_.execute(c_, q);
            } catch (const remote::ProtocolError&) {
                s_.drop(c_);
            }
            if (c_.gone) gone();
        }
    }

    Server& s_;
    Client& c_;
};

Server::Server(Registry& registry, std::shared_ptr<DialogRouter> dialogs, std::string folder)
    : registry_(registry), dialogs_(std::move(dialogs)), folder_(std::move(folder))
{
    remote::prepareRuntimeFolder(folder_);
    lock_.reset(::open(remote::lockPath(folder_).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock_) throw std::system_error(errno, std::generic_category(), "open " + remote::lockPath(folder_));
    const std::string socket = remote::socketPath(folder_);
    // An office on its way out still holds the lock for a moment; one that answers is running.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (::flock(lock_.get(), LOCK_EX | LOCK_NB) != 0) {
        if (remote::connectTo(socket) || std::chrono::steady_clock::now() > deadline)
            throw AlreadyRunning("another weizhou-office serves " + folder_);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::unlink(socket.c_str()); // left by an office that was killed
    listen_ = remote::listenAt(socket);
    ::chmod(socket.c_str(), 0600);
    ::fcntl(listen_.get(), F_SETFL, ::fcntl(listen_.get(), F_GETFL) | O_NONBLOCK);
}

Server::~Server()
{
    ::unlink(remote::socketPath(folder_).c_str());
}

void Server::stop()
{
    stopRequested = 1;
}

bool Server::stopping()
{
    return stopRequested != 0;
}

void raiseDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

std::vector<int> Server::descriptors() const
{
    std::vector<int> fds;
    if (!acceptPaused_) fds.push_back(listen_.get());
    for (const auto& c : clients_)
        if (!c->gone) fds.push_back(c->fd.get());
    return fds;
}

bool Server::finished() const
{
    if (!clients_.empty()) return false;
    if (endWithLastProgram_ && servedSomeone_) return true;
    if (registry_.keepsOfficeRunning()) return false;
    return servedSomeone_ || std::chrono::steady_clock::now() - started_ > kStartGrace;
}

void Server::run()
{
    while (!stopRequested) {
        serveOnce(std::chrono::milliseconds(500));
        if (finished()) {
            // a program that connected just now still gets its office
            pollfd p{listen_.get(), POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0) return;
        }
    }
}

void Server::serveOnce(std::chrono::milliseconds timeout)
{
    std::vector<pollfd> fds;
    const bool accepting = !acceptPaused_;
    if (accepting) fds.push_back({listen_.get(), POLLIN, 0});
    const std::size_t first = fds.size();
    for (const auto& c : clients_)
        fds.push_back({c->fd.get(), POLLIN, 0});
    if (::poll(fds.data(), fds.size(), static_cast<int>(timeout.count())) <= 0) return;
    if (accepting && (fds[0].revents & POLLIN)) accept();
    for (std::size_t i = first; i < fds.size(); ++i) {
        Client& c = *clients_[i - first];
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)) || c.gone) continue;
        readFrom(c);
        serveFrames(c);
        if (c.closedByPeer) drop(c);
    }
    const auto before = clients_.size();
    std::erase_if(clients_, [](const auto& c) { return c->gone; });
    if (clients_.size() != before) sweep();
}

void Server::accept()
{
    for (;;) {
        remote::Fd fd(::accept4(listen_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!fd) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) acceptPaused_ = true;
            return;
        }
        // Nobody else's process gets in: closed before it can send anything.
        const auto peer = remote::peerCredentials(fd.get());
        if (!peer || peer->uid != ::geteuid()) continue;
        timeval sendTimeout{10, 0}; // a program that stops reading is dropped, not waited for
        ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
        auto c = std::make_unique<Client>();
        c->fd = std::move(fd);
        c->pid = peer->pid;
        clients_.push_back(std::move(c));
        servedSomeone_ = true;
    }
}

void Server::readFrom(Client& c)
{
    if (c.inStart > 0) { // what was served goes
        c.in.erase(c.in.begin(), c.in.begin() + static_cast<std::ptrdiff_t>(c.inStart));
        c.inStart = 0;
    }
    std::uint8_t buf[65536];
    // At most one whole frame waits here: a program that floods the office is read as fast as
    // its frames are served, not into memory.
    while (c.in.size() - c.inStart < 4 + std::size_t{remote::kMaxFrame}) {
        const ssize_t got = ::recv(c.fd.get(), buf, sizeof buf, MSG_DONTWAIT);
        if (got > 0) {
            unfinished_ += static_cast<std::size_t>(got);
            c.in.insert(c.in.end(), buf, buf + got);
            reserveFrame(c);
            if (!keepWithinBound(c)) return;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) c.closedByPeer = true;
        return;
    }
}

std::size_t Server::unfinishedOf(const Client& c) { return c.in.size() - c.inStart; }

bool Server::holdsSmallFrame(const Client& c)
{
    if (unfinishedOf(c) < 4) return true;
    try {
        return 4 + std::size_t{remote::frameLength(c.in.data() + c.inStart)} <= kSmallFrame;
    } catch (const remote::ProtocolError&) {
        return true; // refused as soon as it is read
    }
}

bool Server::keepWithinBound(Client& reader)
{
    // Programs that each send most of a large frame and stop would together hold any amount.
    // The one holding most is closed, not the one that happens to send next: a program that
    // sends an ordinary call while others hog the bound is still served.
    const bool small = holdsSmallFrame(reader);
    while (unfinished_ > unfinishedBound_) {
        Client* most = nullptr;
        for (const auto& c : clients_)
            if (!c->gone && (c.get() != &reader || !small) &&
                (!most || unfinishedOf(*c) > unfinishedOf(*most)))
                most = c.get();
        if (!most || unfinishedOf(*most) == 0) return true; // only small frames are left
        drop(*most);
        if (most == &reader) return false;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> Server::nextFrame(Client& c, bool block)
{
    for (;;) {
        const std::size_t have = c.in.size() - c.inStart;
        if (have >= 4) {
            const std::uint32_t length = remote::frameLength(c.in.data() + c.inStart);
            if (have >= 4 + std::size_t{length}) {
                const auto first = c.in.begin() + static_cast<std::ptrdiff_t>(c.inStart + 4);
                std::vector<std::uint8_t> payload(first, first + length);
                c.inStart += 4 + length;
                unfinished_ -= 4 + length;
                if (c.inStart == c.in.size()) {
                    // a large frame's room goes with it
                    if (c.in.capacity() > kKeptRoom)
                        c.in = {};
                    else
                        c.in.clear();
                    c.inStart = 0;
                }
                return payload;
            }
        }
        if (!block || c.gone || c.closedByPeer) return std::nullopt;
        pollfd p{c.fd.get(), POLLIN, 0};
        if (::poll(&p, 1, -1) < 0 && errno != EINTR)
            c.closedByPeer = true;
        else
            readFrom(c);
    }
}

void Server::serveFrames(Client& c)
{
    try {
        while (!c.gone)
            if (auto frame = nextFrame(c, false))
                serve(c, *frame);
            else
                return;
    } catch (const remote::ProtocolError&) {
        drop(c);
    }
}

void Server::serve(Client& c, std::span<const std::uint8_t> payload)
{
    // Decoded whole before anything is done: a malformed frame changes nothing.
    remote::Request q = remote::decodeRequest(payload, c.handles);
    const bool call = q.type == MessageType::Invoke || q.type == MessageType::CommandStarts;
    if (call && c.depth == 0 && beforeCalls_) beforeCalls_();
    execute(c, q);
    if (c.depth == 0) sweep();
}

void Server::execute(Client& c, remote::Request& q)
{
    if (!c.greeted && q.type != MessageType::Hello) throw remote::ProtocolError("a call before the greeting");
    remote::Writer w(&c.handles);
    auto result = [&](const Variant& v) {
        try {
            w.begin(MessageType::Result);
            w.variant(v);
            w.end();
        } catch (const remote::ProtocolError&) {
            // too large for one message: the call fails, the connection stays
            replyFailure(c, remote::kOutOfMemory, std::string(remote::kOutOfMemoryText));
            return;
        }
        reply(c, w);
    };
    switch (q.type) {
    case MessageType::Hello:
        if (c.greeted) throw remote::ProtocolError("a second greeting");
        if (q.version != remote::kProtocolVersion) {
            replyFailure(c, remote::kCannotCreateObject,
                         "weizhou-office speaks protocol version " +
                             std::to_string(remote::kProtocolVersion));
            drop(c);
            return;
        }
        c.greeted = true;
        c.answersDialogs = (q.flags & remote::kAnswersDialogs) != 0;
        result(Variant("weizhou-office"));
        return;
    case MessageType::Attach:
    case MessageType::Create:
    case MessageType::IsRunning: {
        ApplicationKind* kind = registry_.find(q.kind);
        if (q.type == MessageType::IsRunning) {
            result(Variant(kind && kind->isRunning()));
            return;
        }
        if (!kind) {
            replyFailure(c, remote::kCannotCreateObject, std::string(remote::kCannotCreateObjectText));
            return;
        }
        try {
            result(Variant(q.type == MessageType::Attach ? kind->attach() : kind->create()));
        } catch (const Error& e) {
            replyFailure(c, e.number(), e.description());
        }
        return;
    }
    case MessageType::Invoke: {
        if (c.depth >= kMaxDepth) {
            replyFailure(c, remote::kAutomationError, "Calls nest too deep");
            return;
        }
        CallerDialogs answers(*this, c);
        excel::OfficeDialogHost asked(answers);
        DialogRouter& router = *dialogs_;
        excel::DialogHost* outer = router.caller();
        ++c.depth;
        router.setCaller(c.answersDialogs ? &asked : nullptr);
        Variant value;
        std::optional<Error> failure;
        try {
            value = q.target->invoke(q.call, q.member, q.args, q.value ? &*q.value : nullptr);
        } catch (const Error& e) {
            failure = e;
        } catch (const std::exception& e) {
            failure = Error(remote::kAutomationError, e.what());
        }
        router.setCaller(outer); // a call nested in a dialog's answer: the outer call goes on
        --c.depth;
        if (c.gone) return;
        if (c.depth == 0 && afterCalls_) afterCalls_();
        if (failure)
            replyFailure(c, failure->number(), failure->description());
        else
            result(value);
        return;
    }
    case MessageType::Release:
        if (!c.handles.release(q.releaseId, q.releaseCount))
            throw remote::ProtocolError("a release of references the connection does not hold");
        return;
    case MessageType::CommandStarts:
        commandStarted(c);
        return;
    case MessageType::CommandEnds:
    case MessageType::CommandEndsAtForm:
        commandEnded(c, q.type == MessageType::CommandEndsAtForm);
        return;
    case MessageType::ShowDialog: {
        OwnDialogs own(dialogs_->own());
        try {
            result(remote::answerDialog(own, q.dialog));
        } catch (const Error& e) {
            replyFailure(c, e.number(), e.description());
        } catch (const std::exception& e) {
            replyFailure(c, remote::kAutomationError, e.what());
        }
        return;
    }
    default:
        throw remote::ProtocolError("a reply where a request belongs");
    }
}

bool Server::reply(Client& c, const remote::Writer& w)
{
    if (c.gone) return false;
    if (!remote::sendAll(c.fd.get(), w.bytes())) {
        drop(c);
        return false;
    }
    return true;
}

void Server::replyFailure(Client& c, int number, const std::string& description)
{
    remote::Writer w;
    w.begin(MessageType::Failure);
    w.u32(static_cast<std::uint32_t>(number));
    w.text(description);
    w.end();
    reply(c, w);
}

void Server::reserveFrame(Client& c)
{
    // Room for the whole frame at once, rather than twice what has come by doubling. A bad length
    // is the frame's reader's to refuse.
    if (c.in.size() - c.inStart < 4) return;
    try {
        const std::size_t whole = c.inStart + 4 + remote::frameLength(c.in.data() + c.inStart);
        if (c.in.capacity() < whole) c.in.reserve(whole);
    } catch (const remote::ProtocolError&) {
    }
}

void Server::drop(Client& c)
{
    if (c.gone) return;
    c.gone = true;
    c.fd.reset();
    acceptPaused_ = false; // a descriptor is free again
    unfinished_ -= c.in.size() - c.inStart;
    c.in = {};
    c.inStart = 0;
    c.handles = HandleTable(); // its references go; the workbooks stay
    while (c.commands > 0)
        commandEnded(c);
}

void Server::commandStarted(Client& c)
{
    ++c.commands;
    if (runningCommands_++ == 0)
        for (const auto& k : registry_.kinds())
            k->commandStarts();
}

void Server::commandEnded(Client& c, bool formOpen)
{
    if (c.commands == 0) return; // an end without a start ends nothing
    --c.commands;
    if (--runningCommands_ == 0)
        for (const auto& k : registry_.kinds())
            k->commandEnds(formOpen);
}

std::vector<pid_t> Server::commandingPrograms() const
{
    std::vector<pid_t> out;
    for (const auto& c : clients_)
        if (!c->gone && c->commands > 0 && c->pid > 0) out.push_back(c->pid);
    return out;
}

bool Server::anyHeld(const std::function<bool(Object&)>& test) const
{
    for (const auto& c : clients_)
        if (!c->gone && c->handles.any(test)) return true;
    return false;
}

void Server::sweep()
{
    for (const auto& k : registry_.kinds())
        k->endUnneeded([this](const std::function<bool(Object&)>& test) { return anyHeld(test); });
}

} // namespace office::host
