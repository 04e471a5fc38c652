#pragma once
// The office's windows: one WorkbookWindow per open workbook of every visible application
// instance. They follow the model: workbooks opened or closed, Visible switched, sheets and cells
// changed by a command show on the next sync (at once when a command ends; otherwise a timer takes
// care of it), except while the instance's ScreenUpdating is off.
//
// While a program's command runs on an instance (Application::beginCommand … endCommand), that
// instance's windows take no keyboard or mouse input: the input is dropped, not queued, and the
// cursor shows that the office is busy. The windows still repaint and scroll with the wheel. The
// office's own dialogs are windows of their own and take input as usual.
//
// The office process calls showOfficeWindows once its Office exists, and keeps the result for as
// long as it runs; its instances print and preview through the Qt dialog host:
//
//     auto dialogs = std::make_shared<office::windows::QtDialogHost>();
//     office::excel::OfficeServices services;
//     services.dialogs = dialogs;
//     office::excel::Office office(services);
//     dialogs->setOffice(&office);
//     auto windows = office::windows::showOfficeWindows(office);
//     return app.exec();
//
// The program's calls must be served on the thread of the Qt event loop (a socket notifier), as
// the windows read the model between events.

#include "office/excel/office.h"
#include "office/host/windows/workbook_window.h"

#include <QObject>
#include <QTimer>

#include <functional>

#include <map>
#include <string>
#include <memory>
#include <vector>

namespace office::windows {

// Where the windows find the application instances, and how an instance is ended: an Office, or
// whatever keeps the instances in the office process.
struct Instances
{
    std::function<std::vector<std::shared_ptr<excel::Application>>()> list;
    std::function<void(const std::shared_ptr<excel::Application>&)> quit;
};

class OfficeWindows : public QObject, public WorkbookWindow::Host
{
  public:
    explicit OfficeWindows(excel::Office& office);
    explicit OfficeWindows(Instances instances);
    ~OfficeWindows() override;

    // Brings the windows in line with the model now.
    void sync();
    // The window of a workbook; null when it has none (closed, or its instance is invisible).
    WorkbookWindow* windowOf(const excel::Workbook& book) const;
    std::vector<WorkbookWindow*> windows() const;
    // A program's call was served. While a command runs, its instance's windows show the busy
    // cursor for as long as calls keep coming; once none has come for a moment the program waits
    // on its user (a question, a form), and the cursor is the plain one again, input still refused.
    void callServed();
    // Whether input to this window is refused now (a command runs on its instance).
    bool locked(const WorkbookWindow& window) const;
    // What a click on a window that refuses input does: the office brings the dialog the
    // command waits on to the front, so that the user sees why nothing happens.
    void onRefusedClick(std::function<void()> f) { refusedClick_ = std::move(f); }
    // What 打开 of a document file in a window does; until set, the office cannot open documents.
    void onOpenDocument(std::function<void(const std::string&)> f) { openDocument_ = std::move(f); }
    // How a window is brought to the front beyond Qt's own raise and activation, which a window
    // manager may refuse while another program has the focus (QtOfficeDialogs::bringToFront).
    void setBringToFront(std::function<void(QWidget&)> f) { bringToFront_ = std::move(f); }
    // What 文件 > 退出 in a window does; nothing until set.
    void onQuitOffice(std::function<void()> f) { quitOffice_ = std::move(f); }
    // After a program's call: a window the call asked to come forward (Visible, Activate) comes
    // now rather than at the next sync. True when it did.
    bool answerFrontRequests();
    // Before a program's call: an entry the user has in progress in any window is ended as Enter
    // ends it (the cell cursor stays), so that nothing typed is lost and the call sees it. An entry
    // the office refuses is told as for Enter; then this waits until the user ends the entry
    // (Enter, Esc, or closing its workbook).
    void endEditing();
    // Each window of an unsaved workbook asks whether to save it; false as soon as the user
    // cancels (or a save fails): then nothing more is asked.
    bool askToSaveAll();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // WorkbookWindow::Host
    void workbookClosed(WorkbookWindow& window) override;
    void changed() override;
    void printPreview(excel::Workbook& book) override;
    void print(excel::Workbook& book) override;
    void quitOffice() override;
    void openDocument(const std::string& path) override;

  private:
    struct Watch;
    void syncWindows();
    void commandStateChanged(excel::Application& app, bool running);
    void watch(const std::shared_ptr<excel::Application>& app);
    WorkbookWindow* windowFor(QObject* object) const;

    Instances instances_;
    QTimer timer_;
    QTimer idle_; // runs while calls of a command keep coming
    std::map<const excel::Workbook*, std::unique_ptr<WorkbookWindow>> windows_;
    std::map<const excel::Application*, std::unique_ptr<Watch>> watches_;
    // the front requests of each instance that its windows have answered
    std::map<const excel::Application*, unsigned long> answered_;
    bool syncing_ = false;
    std::function<void()> quitOffice_;
    std::function<void()> refusedClick_;
    std::function<void(const std::string&)> openDocument_;
    std::function<void(QWidget&)> bringToFront_;
};

// The entry point of the office process: shows the windows of the visible instances and keeps
// them in line with the model until the result is dropped.
std::unique_ptr<OfficeWindows> showOfficeWindows(excel::Office& office);
std::unique_ptr<OfficeWindows> showOfficeWindows(Instances instances);

} // namespace office::windows
