#pragma once
// The private office of `scenario --remote`: an office process of its own, in a folder of its own,
// started by the runner's first create() and reached through the socket as the programs reach
// weizhou-office. The process is this tool itself, serving the same templates (serveOffice).

#include "forms/scripted_ui.h"
#include "office/excel/handles.h"
#include "office/excel/services.h"
#include "shell/remote_office.h"

#include <memory>
#include <string>

namespace scenario {

class PrivateOffice
{
  public:
    // `program` is this tool; the office's dialogs are answered by `ui`.
    PrivateOffice(const std::string& program, const std::string& programFolder, forms::ScriptedUi& ui);
    ~PrivateOffice();

    shell::RemoteOffice& connection() { return *connection_; }
    // Starts an application instance (and the office, when it is not running) and keeps it.
    void start();
    // Ends the office and every instance in it.
    void stop();

  private:
    std::string parent_;
    std::unique_ptr<shell::RemoteOffice> connection_;
    office::xl::Application kept_;
};

// The body of `scenario --serve-office FOLDER --program-folder DIR`: the office process, with the
// program's templates built in code and the inspector registered. Returns the exit status.
int serveOffice(const std::string& folder, const std::string& programFolder);

// Where a scenario's clock stands, as an OLE serial: 2024-01-01 09:00.
inline constexpr double kScenarioNow = 45292.375;
// The office's formula layer with its clock at `oleNow`: TODAY() and NOW(), and the year of a typed
// month and day ("3/4"), so that a scenario gives the same result in every year.
std::shared_ptr<office::excel::EngineServices> engineAt(double oleNow);

} // namespace scenario
