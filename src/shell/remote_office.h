#pragma once
// The connection to weizhou-office over its socket, as the programs reach the office. Attach finds
// the running office (error 429 when none runs); create starts the office first when it is not
// running and waits for it a bounded time. Handles from an office that went away fail with error
// 462; the next attach or create opens a new connection.

#include "office/remote/launcher.h"
#include "shell/office_connection.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace shell {

struct RemoteOfficeOptions
{
    std::string folder;                     // the office's folder; empty: the user's
    std::vector<std::string> officeCommand; // how to start it: {programFolder + "/weizhou-office"}
    std::chrono::milliseconds startTimeout{10000};
    // Answers the office's dialogs for this program's calls (tests, the scenario runner); null:
    // the office shows its own.
    office::OfficeDialogs* answerer = nullptr;
};

class RemoteOffice : public OfficeConnection
{
  public:
    explicit RemoteOffice(RemoteOfficeOptions options);

    office::xl::Application attach() override;
    office::xl::Application create() override;
    bool isRunning() const override;
    office::wd::Application attachWord() override;
    office::wd::Application createWord() override;
    bool isWordRunning() const override;
    void commandStarts() override;
    void commandEnds(bool formOpen) override;

    // The office's own dialogs (open, save as, replace, preview), shown by the office.
    office::OfficeDialogs& officeDialogs() { return dialogs_; }
    // Any registered kind of application, for what the typed handles do not cover.
    office::ObjectRef attachKind(std::string_view kind);
    // The current connection, opened when there is none; null when no office runs.
    std::shared_ptr<office::remote::Connection> connection() const;

  private:
    class Dialogs : public office::remote::RemoteDialogs
    {
      public:
        explicit Dialogs(RemoteOffice& office) : office_(office) {}

      private:
        office::Variant ask(const office::remote::DialogRequest& r) override;
        RemoteOffice& office_;
    };

    std::shared_ptr<office::remote::Connection> required() const; // 429 when no office runs
    template <class F> auto lookUp(bool start, F&& request) const;

    RemoteOfficeOptions options_;
    Dialogs dialogs_{*this};
    mutable std::shared_ptr<office::remote::Connection> connection_;
};

} // namespace shell
