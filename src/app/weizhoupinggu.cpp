// The main program: attaches to the running spreadsheet application (or starts the office and a
// visible application with one empty workbook), shows the main window and runs until the user
// confirms the exit.
#include "about_pictures.h"
#include "app/commands.h"
#include "app/qt_start.h"
#include "forms/qt/qt_ui.h"
#include "main_window.h"
#include "platform/hotkeys.h"
#include "platform/programs.h"
#include "shell/about.h"
#include "shell/clock.h"
#include "shell/launcher.h"
#include "shell/menu.h"
#include "shell/remote_office.h"
#include "shell/startup.h"

#include <QApplication>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    if (!platform::hasDisplay()) {
        std::fputs("weizhoupinggu: no display (DISPLAY is not set); start it from a desktop session.\n",
                   stderr);
        return 1;
    }
    platform::enterHomeFolder();
    QApplication application(argc, argv);
    app::prepareWindows(application);
    // The main window is a tool window: closing a dialog or the about box must not end the program;
    // only a confirmed exit does.
    application.setQuitOnLastWindowClosed(false);
    const std::string folder = platform::programFolder();

    shell::RemoteOffice office(
        {{}, shell::officeCommand(folder), std::chrono::milliseconds(10000), nullptr});
    forms::qt::QtUi ui;
    addAboutPictures(ui.pictures());
    shell::SystemClock clock;
    shell::Context cx(office, ui, office.officeDialogs(), folder, clock);

    shell::runAtBoundary([&] { shell::StartUp(cx); });

    shell::CommandTable table;
    app::registerSubsystemCommands(table);

    // made before the window, which reads it until it goes
    std::unique_ptr<platform::Hotkeys> hotkeys = platform::Hotkeys::forThisSession();
    MainWindow window(table, cx);
    table.add(std::string(shell::kCloseToolbarWindow), [&window](shell::Context&) { window.close(); });
    table.add(std::string(shell::kOpenReportTemplateTool),
              [](shell::Context& c) { shell::OpenReportTemplateTool(c); });
    table.add(std::string(shell::kShowAbout), [](shell::Context& c) {
        shell::ShowAbout(c, {platform::KeyValueStore::ofThisMachine(), platform::startDetached,
                             platform::openWithDesktop});
    });
    table.add(std::string(shell::kOpenHelpFile),
              [](shell::Context& c) { platform::openHelpFile(c.programFile(shell::kHelpFile)); });

    hotkeys->grab();
    window.listen(*hotkeys);
    window.onExit([&] {
        hotkeys->release();
        application.quit();
    });

    ui.setOwner(&window);
    window.show();
    return application.exec();
}
