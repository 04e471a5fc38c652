#include "office/host/windows/office_windows.h"

#include "office/excel/handles.h"
#include "office/excel/worksheet.h"
#include "office/host/windows/grid_view.h"
#include "office/host/windows/placement.h"
#include "office/host/windows/qt_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWindow>

#include <algorithm>

namespace office::windows {

namespace {

// The events that are the user's input; a locked window drops them.
bool isUserInput(QEvent::Type t)
{
    switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// A box of the office is at least as wide as its title, with room for the window manager's icon
// and buttons: a short message would make a box whose title bar cuts the title off. A message box
// sets its own size from its layout, so the room is a spacer across the layout, added once.
void makeRoomForTitle(QMessageBox& box)
{
    constexpr int kTitleBarButtons = 150;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid || box.property("roomForTitle").toBool()) return;
    box.setProperty("roomForTitle", true);
    const int wanted = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
    grid->addItem(new QSpacerItem(wanted, 0), grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

struct OfficeWindows::Watch : excel::ApplicationObserver
{
    Watch(OfficeWindows& owner, std::shared_ptr<excel::Application> app) : owner(owner), app(std::move(app))
    {
        this->app->addObserver(this);
    }
    ~Watch() override { app->removeObserver(this); }
    void commandStateChanged(bool running) override
    {
        // the call may come from the thread that serves a program's calls
        QMetaObject::invokeMethod(&owner, [this, running] { owner.commandStateChanged(*app, running); });
    }
    OfficeWindows& owner;
    std::shared_ptr<excel::Application> app;
};

OfficeWindows::OfficeWindows(excel::Office& office)
    : OfficeWindows(
          Instances{[&office] { return office.instances(); },
                    [&office](const std::shared_ptr<excel::Application>& app) { office.quit(app); }})
{
}

OfficeWindows::OfficeWindows(Instances instances) : instances_(std::move(instances))
{
    qApp->installEventFilter(this);
    timer_.setInterval(200);
    connect(&timer_, &QTimer::timeout, this, [this] { sync(); });
    timer_.start();
    idle_.setSingleShot(true);
    idle_.setInterval(400);
    connect(&idle_, &QTimer::timeout, this, [this] {
        for (const auto& [_, w] : windows_)
            w->unsetCursor();
    });
    sync();
}

void OfficeWindows::callServed()
{
    idle_.start();
    for (const auto& [_, w] : windows_)
        if (locked(*w)) w->setCursor(Qt::BusyCursor);
}

OfficeWindows::~OfficeWindows()
{
    qApp->removeEventFilter(this);
    windows_.clear();
    watches_.clear();
}

void OfficeWindows::watch(const std::shared_ptr<excel::Application>& app)
{
    if (!watches_.count(app.get())) watches_[app.get()] = std::make_unique<Watch>(*this, app);
}

void OfficeWindows::sync()
{
    if (syncing_) return;
    syncing_ = true;
    try {
        syncWindows();
    } catch (const std::exception&) {
        // a workbook closing under the sync: the next one sees the model as it then stands
    }
    syncing_ = false;
}

void OfficeWindows::syncWindows()
{
    std::map<const excel::Workbook*, std::shared_ptr<excel::Workbook>> shown;
    const auto instances = instances_.list();
    for (const auto& app : instances) {
        watch(app);
        if (!app->visible()) continue;
        for (const auto& book : app->workbooks())
            if (book->isOpen()) shown[book.get()] = book;
    }
    // windows of workbooks that closed or whose instance was hidden or ended go
    for (auto it = windows_.begin(); it != windows_.end();)
        if (!shown.count(it->first)) {
            it->second->hide();
            it = windows_.erase(it);
        } else
            ++it;
    // a routine sync raises nothing: only a new window or a program's request comes forward
    std::map<const excel::Application*, unsigned long> answered;
    for (const auto& app : instances)
        if (app->visible()) answered[app.get()] = app->frontRequests();
    for (auto& [key, book] : shown) {
        auto& window = windows_[key];
        const bool fresh = !window;
        if (fresh) {
            window = std::make_unique<WorkbookWindow>(book, *this);
            placeInsideScreen(*window, window->size(), static_cast<int>(windows_.size()) - 1);
        }
        excel::Application& app = book->application();
        if (app.screenUpdating() && !fresh) window->sync();
        if (app.commandRunning() && idle_.isActive()) window->setCursor(Qt::BusyCursor);
        if (fresh) window->show();
        const bool asked = answered_[&app] != app.frontRequests();
        if ((fresh || asked) && app.activeWorkbook() == book) window->raise();
    }
    answered_ = std::move(answered);
    for (auto it = watches_.begin(); it != watches_.end();) {
        const auto& list = instances;
        if (std::none_of(list.begin(), list.end(), [&](const auto& a) { return a.get() == it->first; }))
            it = watches_.erase(it);
        else
            ++it;
    }
}

WorkbookWindow* OfficeWindows::windowOf(const excel::Workbook& book) const
{
    auto it = windows_.find(&book);
    return it == windows_.end() ? nullptr : it->second.get();
}

std::vector<WorkbookWindow*> OfficeWindows::windows() const
{
    std::vector<WorkbookWindow*> out;
    for (const auto& [_, w] : windows_)
        out.push_back(w.get());
    return out;
}

bool OfficeWindows::locked(const WorkbookWindow& window) const
{
    return window.book()->isOpen() && window.application().commandRunning();
}

WorkbookWindow* OfficeWindows::windowFor(QObject* object) const
{
    QWidget* widget = qobject_cast<QWidget*>(object);
    if (!widget) {
        // a shortcut goes to its action, whose parent is the window
        if (auto* action = qobject_cast<QAction*>(object))
            widget = qobject_cast<QWidget*>(action->parent());
        else if (auto* window = qobject_cast<QWindow*>(object)) {
            for (const auto& [_, w] : windows_)
                if (w->windowHandle() == window) return w.get();
            return nullptr;
        }
    }
    if (!widget) return nullptr;
    QWidget* top = widget->window();
    for (const auto& [_, w] : windows_)
        if (w.get() == top) return w.get();
    return nullptr;
}

bool OfficeWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        if (auto* box = qobject_cast<QMessageBox*>(watched)) makeRoomForTitle(*box);
    if (!isUserInput(event->type()) && event->type() != QEvent::Close) return false;
    WorkbookWindow* window = windowFor(watched);
    if (!window || !locked(*window)) return false;
    if (event->type() == QEvent::Close) {
        // a window cannot be closed under a running command
        if (watched == window) {
            event->ignore();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress && refusedClick_) {
        // a command's own dialog, if the office shows one, else the program's
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialog->raise();
            dialog->activateWindow();
        } else {
            refusedClick_();
        }
    }
    event->accept();
    return true;
}

void OfficeWindows::commandStateChanged(excel::Application& app, bool running)
{
    if (running) idle_.start();
    for (const auto& [_, w] : windows_) {
        if (!w->book()->isOpen() || &w->application() != &app) continue;
        if (running) {
            if (w->grid().editing()) w->grid().cancelEditing();
            w->setCursor(Qt::BusyCursor);
        } else {
            w->unsetCursor();
        }
    }
    if (running) return;
    sync();
    // the keyboard goes back to the workbook the command worked on, from the program whose button
    // or key started it; a window of the office that the command brought up (a document) keeps it
    const auto book = app.activeWorkbook();
    WorkbookWindow* window = book && app.visible() && app.attachedInCommand() ? windowOf(*book) : nullptr;
    QWidget* active = QApplication::activeWindow();
    if (!window || (active && active != window && !windowFor(active)) || QApplication::activeModalWidget())
        return;
    window->raise();
    window->activateWindow();
    if (!window->grid().editing()) window->grid().setFocus();
    if (bringToFront_) bringToFront_(*window);
}

void OfficeWindows::workbookClosed(WorkbookWindow& window)
{
    const auto book = window.book();
    std::shared_ptr<excel::Application> app;
    for (const auto& a : instances_.list())
        if (std::find(a->workbooks().begin(), a->workbooks().end(), book) != a->workbooks().end() ||
            a.get() == &book->application())
            app = a;
    // closing the last window of a visible instance ends that instance
    if (app && app->visible() && app->workbooks().empty()) instances_.quit(app);
    QMetaObject::invokeMethod(
        this, [this] { sync(); }, Qt::QueuedConnection);
}

bool OfficeWindows::answerFrontRequests()
{
    for (const auto& app : instances_.list())
        if (app->visible() && answered_[app.get()] != app->frontRequests()) {
            sync();
            return true;
        }
    return false;
}

void OfficeWindows::endEditing()
{
    std::vector<std::shared_ptr<excel::Workbook>> books;
    for (const auto& [_, w] : windows_)
        books.push_back(w->book());
    for (const auto& book : books) {
        try {
            WorkbookWindow* w = windowOf(*book);
            if (!w || !book->isOpen() || w->endEditing()) continue;
        } catch (const std::exception&) {
            continue; // told at the window's boundary already; a program's call never fails here
        }
        // the window may go while the user decides: it is looked up again each time
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const WorkbookWindow* open = windowOf(*book);
            if (!open || !book->isOpen() || !open->editing()) loop.quit();
        });
        poll.start(50);
        loop.exec();
    }
}

bool OfficeWindows::askToSaveAll()
{
    sync();
    for (const auto& app : instances_.list())
        for (const auto& book : std::vector(app->workbooks()))
            if (WorkbookWindow* w = windowOf(*book); w && !w->askToSave()) return false;
    return true;
}

void OfficeWindows::quitOffice()
{
    if (quitOffice_) quitOffice_();
}

void OfficeWindows::openDocument(const std::string& path)
{
    if (!openDocument_) throw Error(err::ApplicationDefined, "此处不能打开文档。");
    openDocument_(path);
}

void OfficeWindows::changed()
{
    QMetaObject::invokeMethod(
        this, [this] { sync(); }, Qt::QueuedConnection);
}

namespace {

// The sheet of a workbook's window, as the object model's worksheet.
xl::Worksheet activeWorksheet(excel::Workbook& book)
{
    return xl::Worksheet(excel::make<excel::Worksheet>(book.sheetRef(book.model().activeSheet().id())));
}

} // namespace

void OfficeWindows::printPreview(excel::Workbook& book)
{
    activeWorksheet(book).PrintPreview();
}

void OfficeWindows::print(excel::Workbook& book)
{
    // the user printed from the office's own menu: tell where the pages went, not only in the
    // status bar, which the next sync may take back for a program's text
    excel::Application& app = book.application();
    app.setOfficeStatus({});
    activeWorksheet(book).PrintOut();
    if (app.officeStatus().empty()) return;
    tellPrinted(book.name(), app.officeStatus(), windowOf(book));
}

std::unique_ptr<OfficeWindows> showOfficeWindows(excel::Office& office)
{
    return std::make_unique<OfficeWindows>(office);
}

std::unique_ptr<OfficeWindows> showOfficeWindows(Instances instances)
{
    return std::make_unique<OfficeWindows>(std::move(instances));
}

} // namespace office::windows
