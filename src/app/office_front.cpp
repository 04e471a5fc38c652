#include "app/office_front.h"

#include "office/excel/handles.h"
#include "office/remote/connection.h"
#include "office/word/application.h"
#include "platform/front_window.h"
#include "platform/session.h"

#include <QWidget>

#include <cstdio>
#include <exception>

namespace app {

namespace {

void bringToFront(QWidget& window)
{
    if (window.isMinimized()) window.showNormal();
    window.raise();
    window.activateWindow();
    // the user asked from the desktop, while another program has the focus
    frontOnX11(window);
}

} // namespace

void frontOnX11(QWidget& window)
{
    if (platform::onX11()) platform::bringToFront(window.winId());
}

std::shared_ptr<office::excel::Application> openEmptyWorkbook(office::excel::Office& office)
{
    const auto app = office.create();
    office::xl::Application(app).Workbooks().Add();
    app->setVisible(true);
    return app;
}

QWidget* activeWorkbookWindow(const office::excel::Office& office, const office::windows::OfficeWindows& windows)
{
    for (const auto& app : office.instances())
        if (app->visible() && app->activeWorkbook()) return windows.windowOf(*app->activeWorkbook());
    return nullptr;
}

office::ObjectRef bringOfficeForward(office::excel::Office& office, office::windows::OfficeWindows& windows,
                                     office::word::Office& words, office::docview::WordWindows& documents)
{
    windows.sync();
    documents.sync();
    for (const auto& app : office.instances())
        if (app->visible() && app->activeWorkbook())
            if (QWidget* window = windows.windowOf(*app->activeWorkbook())) {
                bringToFront(*window);
                return app;
            }
    for (const auto& app : words.instances())
        if (app->visible() && app->activeDocument())
            if (QWidget* window = documents.windowOf(*app->activeDocument())) {
                bringToFront(*window);
                return app;
            }
    // no window left: an empty workbook, as the user's own start shows
    const auto app = openEmptyWorkbook(office);
    windows.sync();
    if (QWidget* window = windows.windowOf(*app->activeWorkbook())) bringToFront(*window);
    return app;
}

bool askRunningOfficeForWindow(const std::string& folder)
{
    try {
        const auto running = office::remote::Connection::open(folder);
        if (!running) return false;
        running->attach(kOfficeFrontKind);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "weizhou-office: the running office shows no window: %s\n", e.what());
    }
    return true;
}

} // namespace app
