// weizhou-office: the running spreadsheet application and word processor that the programs attach
// to, with a window per open workbook or document of each visible instance. One process per user; it ends when no instance is
// left and no program is connected.
//   weizhou-office [--runtime-folder DIR] [--no-windows] [--automation]
// Programs start it themselves, with --automation, when they create an application and none runs:
// it then waits for their calls. Started by the user (the desktop's menu), it shows a window with
// an empty workbook, as the spreadsheet application does, and runs until the user ends it; started
// so while one runs, it brings a window of the running one forward and ends (office_front.h). Without a display
// (no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM), or told so, it serves the programs' calls
// without windows; its own dialogs then give the object model's defaults.

#include "app/office_front.h"
#include "app/qt_start.h"
#include "office/automation/dialogs.h"
#include "office/automation/error.h"
#include "office/docview/word_windows.h"
#include "office/excel/handles.h"
#include "office/host/office_process.h"
#include "office/host/server.h"
#include "office/host/windows/office_windows.h"
#include "office/host/windows/qt_dialogs.h"
#include "office/remote/runtime_folder.h"
#include "platform/programs.h"
#include "platform/front_window.h"
#include "platform/session.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

bool hasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// Serves the programs' calls on the Qt event loop's thread, so that the windows read the model
// only between calls: a notifier per descriptor of the server, and a timer for what comes with
// time (the start-up grace, a stop signal). The windows follow the model shortly after a call, at
// most once per interval while calls keep coming: a command makes thousands, and bringing the
// windows up to date costs more than serving one.
class ServedLoop
{
  public:
    ServedLoop(office::host::Server& server, office::windows::OfficeWindows& windows,
               office::docview::WordWindows& documents, office::windows::QtDialogHost& dialogs)
        : server_(server), windows_(windows), documents_(documents), dialogs_(dialogs)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { serve(); });
        timer_.start(200);
        windowsDue_.setSingleShot(true);
        windowsDue_.setInterval(30);
        QObject::connect(&windowsDue_, &QTimer::timeout, [this] { syncWindows(); });
        watch();
    }

  private:
    void serve()
    {
        // A dialog of the office opened by a call runs an event loop of its own: nothing is served
        // inside it, the call in progress comes first; nor while the user's print job shows its
        // progress.
        if (serving_ || dialogs_.printing()) return;
        serving_ = true;
        for (auto& n : notifiers_)
            n->setEnabled(false);
        try {
            server_.serveOnce(std::chrono::milliseconds(0));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "weizhou-office: %s\n", e.what());
        }
        serving_ = false;
        if (!windowsDue_.isActive()) windowsDue_.start();
        // exit, not quit: quit closes the windows first, and a window of an unsaved workbook
        // would ask its question and keep a stopped office running
        if (office::host::Server::stopping() || server_.finished())
            QCoreApplication::exit(0);
        else
            watch();
    }

    void syncWindows()
    {
        if (serving_) { // inside a dialog of the office that a call opened: after the call
            windowsDue_.start();
            return;
        }
        try {
            windows_.sync();
            documents_.sync();
            dialogs_.tellPrintedFiles();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "weizhou-office: %s\n", e.what());
        }
    }

    void watch()
    {
        for (auto& n : notifiers_) {
            n->setEnabled(false);
            n.release()->deleteLater(); // it may be the one whose signal runs now
        }
        notifiers_.clear();
        for (int fd : server_.descriptors()) {
            auto n = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            QObject::connect(n.get(), &QSocketNotifier::activated, [this] {
                serve();
                windows_.callServed();
            });
            notifiers_.push_back(std::move(n));
        }
    }

    office::host::Server& server_;
    office::windows::OfficeWindows& windows_;
    office::docview::WordWindows& documents_;
    office::windows::QtDialogHost& dialogs_;
    QTimer timer_;
    QTimer windowsDue_;
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers_;
    bool serving_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    office::host::OfficeProcessOptions options;
    bool windows = true;
    bool forPrograms = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runtime-folder") == 0 && i + 1 < argc)
            options.folder = std::filesystem::absolute(argv[++i]).string();
        else if (std::strcmp(argv[i], "--no-windows") == 0)
            windows = false;
        else if (std::strcmp(argv[i], "--automation") == 0)
            forPrograms = true;
        else {
            std::fprintf(stderr, "usage: weizhou-office [--runtime-folder DIR] [--no-windows] [--automation]\n");
            return 2;
        }
    }
    // The user's files are found from the home folder, whatever folder the office was started in.
    platform::enterHomeFolder();
    if (!windows || !hasDisplay()) return office::host::runOffice(std::move(options));
    // started by the user while the office runs: a window of the running office comes forward
    if (!forPrograms &&
        app::askRunningOfficeForWindow(options.folder.empty() ? office::remote::defaultRuntimeFolder()
                                                              : options.folder))
        return 0;

    QApplication app(argc, argv);
    app::prepareWindows(app);
    app.setQuitOnLastWindowClosed(false); // the office ends when its instances and programs do
    // the name the window titles carry after a window's own, as the desktop entry's
    QApplication::setApplicationDisplayName(office::windows::officeName());
    office::windows::installChineseQtTexts();
    auto dialogs = std::make_shared<office::windows::QtDialogHost>();
    // a dialog opened for a program's call comes before the user, who works in that program
    dialogs->setBringToFront(app::frontOnX11);
    options.services.dialogs = dialogs;
    // a second start of the office by the user reaches this one (see office_front.h)
    std::function<office::ObjectRef()> bringForward;
    options.registerKinds = [&bringForward](office::host::Registry& registry, office::excel::Office&) {
        registry.add(std::make_unique<app::FrontKind>([&bringForward]() -> office::ObjectRef {
            if (!bringForward) throw office::Error(429, "The office shows no windows yet.");
            return bringForward();
        }));
    };
    options.eventLoop = [&](office::host::Server& server, office::excel::Office& office, office::word::Office& words) {
        dialogs->setOffice(&office);
        if (!forPrograms) {
            // the user's own start: a visible application with one empty workbook, which keeps
            // the office running until the user ends it
            try {
                app::openEmptyWorkbook(office);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "weizhou-office: %s\n", e.what());
            }
        }
        auto windows = office::windows::showOfficeWindows(office);
        // after a program's command the keyboard goes back to the workbook it worked on
        windows->setBringToFront(app::frontOnX11);
        // the office's dialogs belong to the window of the active workbook, above which they stay
        dialogs->setOwner([&office, &windows] { return app::activeWorkbookWindow(office, *windows); });
        // what the user is typing is stored before a program's call sees the workbook
        server.beforeCalls([&windows] { windows->endEditing(); });
        server.afterCalls([&windows, &app] {
            if (windows->answerFrontRequests()) app::sendWindowRequests(app);
        });
        office::docview::WordWindows documents(words);
        // 文件 > 退出 in any window: each unsaved workbook and document asks first (Cancel keeps
        // everything open), then the office ends, its instances with it
        auto quit = [&] {
            if (!windows->askToSaveAll() || !documents.askToSaveAll()) return;
            office::host::Server::stop();
            QCoreApplication::exit(0); // everything was asked already
        };
        windows->onQuitOffice(quit);
        windows->onRefusedClick([&server] {
            for (pid_t program : server.commandingPrograms())
                if (platform::raiseModalWindowOf(program)) return;
        });
        documents.onQuitOffice = quit;
        windows->onOpenDocument([&documents](const std::string& path) { documents.open(path); });
        bringForward = [&] { return app::bringOfficeForward(office, *windows, words, documents); };
        ServedLoop loop(server, *windows, documents, *dialogs);
        app.exec();
        server.beforeCalls({});
        server.afterCalls({});
        bringForward = {};
        dialogs->setOwner({});
        dialogs->setOffice(nullptr);
    };
    return office::host::runOffice(std::move(options));
}
