#pragma once
// The office started again by the user while it runs (its desktop entry, or weizhou-office by
// hand): the second start asks the running office for a window and ends. The running office
// answers by bringing its window forward, or one with an empty workbook when it shows none (the
// user closed them all, or only programs used it), so that the office can always be reached and
// ended (文件 > 退出).

#include "office/docview/word_windows.h"
#include "office/excel/office.h"
#include "office/host/kinds.h"
#include "office/host/windows/office_windows.h"

#include <functional>
#include <string>
#include <string_view>

namespace app {

// What the second start attaches to.
inline constexpr std::string_view kOfficeFrontKind = "weizhou-office.Front";

// Attaching to this kind brings a window forward (`bringForward`), and answers with the
// application whose window it is. It holds no instance and keeps nothing running.
class FrontKind : public office::host::ApplicationKind
{
  public:
    explicit FrontKind(std::function<office::ObjectRef()> bringForward) : bringForward_(std::move(bringForward)) {}

    std::string_view name() const override { return kOfficeFrontKind; }
    office::ObjectRef attach() override { return bringForward_(); }
    office::ObjectRef create() override { return bringForward_(); }
    bool isRunning() const override { return false; }

  private:
    std::function<office::ObjectRef()> bringForward_;
};

// Brings a window of the office before the user, where the window manager alone would leave it
// behind the program that has the focus (X11; elsewhere Qt's own raise stands).
void frontOnX11(QWidget& window);

// A visible instance with one empty workbook: what the user's own start of the office shows.
std::shared_ptr<office::excel::Application> openEmptyWorkbook(office::excel::Office& office);

// The window of the active workbook of the first visible instance; null when there is none.
QWidget* activeWorkbookWindow(const office::excel::Office& office, const office::windows::OfficeWindows& windows);

// The window of the active workbook of a visible instance, else of the active document, comes to
// the front; with none, a new visible instance with an empty workbook. Returns its application.
office::ObjectRef bringOfficeForward(office::excel::Office& office, office::windows::OfficeWindows& windows,
                                     office::word::Office& words, office::docview::WordWindows& documents);

// For a start by the user: asks the office running for `folder` to bring a window forward. False
// when none runs there; true when one runs (whatever it answered: a failure goes to standard error).
bool askRunningOfficeForWindow(const std::string& folder);

} // namespace app
