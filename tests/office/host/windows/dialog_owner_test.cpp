// The office's dialogs that a program's call opens belong to the active workbook's window, above
// which the window manager keeps them: the progress of a long print job and the notice of what a
// save will not keep, as the file dialogs and questions.
#include "fixture.h"

#include "office/host/windows/qt_dialogs.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>

using namespace wintest;

namespace {

// Two workbooks, the second active; the dialogs' owner found as the office process finds it.
struct TwoWorkbooks
{
    TwoWorkbooks()
    {
        host->setOffice(&o.office);
        o.xl.Workbooks().Add();
        o.windows->sync();
        Office::settle();
        host->setOwner([this]() -> QWidget* { return o.windows->windowOf(*o.app->activeWorkbook()); });
    }
    QTemporaryDir pdfs;
    // the progress at once, where a real job waits a second
    std::shared_ptr<windows::QtDialogHost> host =
        std::make_shared<windows::QtDialogHost>(windows::PrintSettings{true, pdfs.path(), 0});
    Office o{excel::OfficeServices{excel::formulaEngineServices(), excel::diskWorkbookFiles(), host, "11.0"}};
};

// Runs `action`, and gives the owner of the first visible top-level widget of type T that showed
// meanwhile (closed with `close`), or "none".
template <typename T>
std::string ownerOfDialog(const std::function<void()>& action, const std::function<void(T&)>& close,
                          const std::function<std::string(QWidget*)>& nameOf)
{
    std::string owner = "none";
    QTimer look;
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                if (owner == "none") owner = nameOf(d->parentWidget());
                close(*d);
                return;
            }
    });
    look.start();
    action();
    look.stop();
    return owner;
}

} // namespace

TEST(OfficeDialogs, BelongToTheActiveWorkbooksWindow)
{
    forms::testing::qtApp();
    TwoWorkbooks t;
    QWidget* first = t.o.windows->windowOf(*t.o.app->workbooks().front());
    QWidget* active = &t.o.window();
    ASSERT_NE(first, active);
    const auto nameOf = [&](QWidget* w) -> std::string {
        return w == active  ? "the active workbook's window"
               : w == first ? "the other workbook's window"
               : w          ? "another widget"
                            : "no owner";
    };
    t.o.sheet().Range("A1:C600").setValue("明细");
    const std::string progress =
        ownerOfDialog<QProgressDialog>([&] { t.o.sheet().PrintOut(); },
                                       [](QProgressDialog& d) {
                                           for (auto* b : d.findChildren<QPushButton*>())
                                               if (b->text() == "取消") b->click();
                                       },
                                       nameOf);
    EXPECT_EQ(progress, "the active workbook's window") << "the progress of a long print";
    const std::string notice = ownerOfDialog<QMessageBox>(
        [&] { t.host->fileNotice("Book2", "图表不会保存。"); }, [](QMessageBox& b) { b.accept(); }, nameOf);
    EXPECT_EQ(notice, "the active workbook's window") << "the notice of what a save will not keep";
}
