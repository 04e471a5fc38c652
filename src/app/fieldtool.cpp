// 范稿, the report-template tool: started without arguments (by the main program's 管理范稿, or by
// hand) beside a running office. It only attaches to the running spreadsheet application and word
// processor, never starts the office or an instance of either, and ends when its dialog closes.
#include "app/qt_start.h"
#include "fieldtool/form1.h"
#include "forms/qt/qt_ui.h"
#include "platform/programs.h"
#include "shell/clock.h"
#include "shell/remote_office.h"

#include <QApplication>
#include <QTimer>

#include <chrono>

#include <cstdio>

int main(int argc, char** argv)
{
    if (!platform::hasDisplay()) {
        std::fputs("范稿: no display (DISPLAY is not set); start it from a desktop session.\n", stderr);
        return 1;
    }
    platform::enterHomeFolder();
    QApplication application(argc, argv);
    app::prepareWindows(application);

    // No command to start the office with: attaching is all this program does.
    shell::RemoteOffice office({{}, {}, std::chrono::milliseconds(0), nullptr});
    forms::qt::QtUi ui;
    shell::SystemClock clock;
    shell::Context cx(office, ui, office.officeDialogs(), platform::programFolder(), clock);

    if (!fieldtool::ShowForm1(cx, platform::openHelpFile)) return 0; // the start refused

    // The dialog is the program: once it is unloaded (取消 or the close box), the tool ends.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (ui.openForms().empty()) application.quit();
    });
    watch.start(100);
    return application.exec();
}
