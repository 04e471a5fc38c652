#include "shell/remote_office.h"

#include "office/automation/error.h"
#include "office/remote/runtime_folder.h"

namespace shell {

namespace remote = office::remote;

RemoteOffice::RemoteOffice(RemoteOfficeOptions options) : options_(std::move(options))
{
    if (options_.folder.empty()) options_.folder = remote::defaultRuntimeFolder();
}

std::shared_ptr<remote::Connection> RemoteOffice::connection() const
{
    if (!connection_ || !connection_->alive())
        connection_ = remote::Connection::open(options_.folder, options_.answerer);
    return connection_;
}

std::shared_ptr<remote::Connection> RemoteOffice::required() const
{
    auto c = connection();
    if (!c) office::raise(remote::kCannotCreateObject, std::string(remote::kCannotCreateObjectText));
    return c;
}

template <class F> auto RemoteOffice::lookUp(bool start, F&& request) const
{
    // A look-up is made afresh: a connection whose office went away since its last call (only
    // noticed now) gives way to a new one, and the look-up is made once more.
    for (int attempt = 0;; ++attempt) {
        if (start && (!connection_ || !connection_->alive()))
            connection_ = remote::connectOrStart(
                {options_.folder, options_.officeCommand, options_.startTimeout, options_.answerer});
        auto c = start ? connection_ : required();
        try {
            return request(*c);
        } catch (const office::Error& e) {
            if (e.number() != remote::kServerUnavailable || attempt > 0) throw;
            connection_.reset();
        }
    }
}

office::xl::Application RemoteOffice::attach()
{
    return office::xl::Application(
        lookUp(false, [](remote::Connection& c) { return c.attach(remote::kSpreadsheetKind); }));
}

office::wd::Application RemoteOffice::attachWord()
{
    return office::wd::Application(
        lookUp(false, [](remote::Connection& c) { return c.attach(remote::kWordKind); }));
}

office::wd::Application RemoteOffice::createWord()
{
    return office::wd::Application(
        lookUp(true, [](remote::Connection& c) { return c.create(remote::kWordKind); }));
}

bool RemoteOffice::isWordRunning() const
{
    try {
        return lookUp(false, [](remote::Connection& c) { return c.isRunning(remote::kWordKind); });
    } catch (const office::Error&) {
        return false;
    }
}

office::ObjectRef RemoteOffice::attachKind(std::string_view kind)
{
    return lookUp(false, [&](remote::Connection& c) { return c.attach(kind); });
}

office::xl::Application RemoteOffice::create()
{
    return office::xl::Application(
        lookUp(true, [](remote::Connection& c) { return c.create(remote::kSpreadsheetKind); }));
}

bool RemoteOffice::isRunning() const
{
    try {
        return lookUp(false, [](remote::Connection& c) { return c.isRunning(remote::kSpreadsheetKind); });
    } catch (const office::Error&) {
        return false; // no office runs, or it went away
    }
}

void RemoteOffice::commandStarts()
{
    // Only an office that runs has windows to lock; the program's first command may be the one
    // that connects to it.
    if (auto c = connection()) c->commandStarts();
}

void RemoteOffice::commandEnds(bool formOpen)
{
    if (connection_ && connection_->alive()) connection_->commandEnds(formOpen);
}

office::Variant RemoteOffice::Dialogs::ask(const remote::DialogRequest& r)
{
    return office_.required()->showDialog(r);
}

} // namespace shell
