// What the office tells of print jobs that go to PDF files: the status bar of the printed
// workbook's window, and after a program's command one message for all the files it wrote.
#include "fixture.h"

#include "office/host/windows/print_preview.h"
#include "office/host/windows/qt_dialogs.h"

#include <QDir>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace wintest;

namespace {

// The office with its windows, every print job going to a PDF file in a scratch folder.
struct PrintingWindows
{
    explicit PrintingWindows(int progressAfterMs = 1000) : progressAfterMs(progressAfterMs)
    {
        printing->setOffice(&o.office);
    }
    int progressAfterMs;
    QTemporaryDir pdfs;
    std::shared_ptr<windows::QtDialogHost> printing =
        std::make_shared<windows::QtDialogHost>(windows::PrintSettings{true, pdfs.path(), progressAfterMs});
    Office o{excel::OfficeServices{excel::formulaEngineServices(), excel::diskWorkbookFiles(), printing, "11.0"}};
};

std::vector<QMessageBox*> printedFilesBoxes()
{
    std::vector<QMessageBox*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->objectName() == "printedFiles")
            out.push_back(box);
    return out;
}

} // namespace

TEST(PrintJobs, TheStatusOfAPrintStaysWithItsWorkbook)
{
    forms::testing::qtApp();
    PrintingWindows t;
    Office& o = t.o;
    o.sheet().Range("A1").setValue("现金");
    WorkbookWindow& printed = o.window();
    o.sheet().PrintOut();
    o.xl.Workbooks().Add();
    o.windows->sync();
    Office::settle();
    EXPECT_EQ(o.window().status().text().toStdString(), "就绪") << "the new workbook printed nothing";
    EXPECT_TRUE(printed.status().text().startsWith("已打印到文件：")) << printed.status().text().toStdString();
}

TEST(PrintJobs, EachWindowsStatusBarSpeaksOfItsOwnWorkbookUntilTheUserGoesOn)
{
    forms::testing::qtApp();
    PrintingWindows t;
    Office& o = t.o;
    WorkbookWindow& counted = o.window();
    o.xl.Workbooks().Add();
    o.windows->sync();
    WorkbookWindow& other = o.window();
    ASSERT_NE(&other, &counted);
    auto bars = [&] {
        o.windows->sync();
        Office::settle();
        return counted.status().text().toStdString() + " | " + other.status().text().toStdString();
    };
    // the user works in the first workbook; a program's command counts the pages of its Sheet1
    counted.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&counted));
    ASSERT_TRUE(QTest::qWaitFor([&] { return o.xl.ActiveWorkbook().Name() == "Book1"; }, 5000));
    o.sheet().Range("A1").setValue("现金");
    o.app->beginCommand();
    o.xl.setStatusBar("共 2 页");
    o.app->endCommand();
    EXPECT_EQ(bars(), "共 2 页 | 就绪") << "not in another workbook's window";
    o.xl.Sheets("Sheet2").Activate();
    EXPECT_EQ(bars(), "就绪 | 就绪") << "not over another sheet";
    o.xl.Sheets("Sheet1").Activate();
    EXPECT_EQ(bars(), "共 2 页 | 就绪");
    o.xl.setStatusBar(false);

    // the office's word on a print job stays until the user works on in that workbook
    o.sheet().PrintOut();
    EXPECT_EQ(bars().rfind("已打印到文件：", 0), 0u) << bars();
    o.click("C3");
    EXPECT_EQ(bars(), "就绪 | 就绪");
}

TEST(PrintJobs, PrintingFromThePreviewTellsWhereThePagesWentAsTheMenuDoes)
{
    forms::testing::qtApp();
    PrintingWindows t;
    Office& o = t.o;
    o.sheet().Range("A1").setValue("现金");
    const std::string byMenu = answeringBox([&] { menuItem(o.window(), "打印(&P)...").trigger(); });
    ASSERT_EQ(byMenu.rfind("已打印到文件：", 0), 0u) << byMenu;

    // 打印(P)... in the preview: the preview closes, the pages print, the same message follows
    std::vector<std::string> told;
    bool previewed = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* preview = dynamic_cast<windows::PrintPreview*>(modal)) {
            for (QPushButton* b : preview->findChildren<QPushButton*>())
                if (b->text() == "打印(&P)...") {
                    previewed = true;
                    // clicked from the event loop: the box that follows needs this timer again
                    QMetaObject::invokeMethod(b, &QPushButton::click, Qt::QueuedConnection);
                    return;
                }
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            told.push_back(box->text().toStdString());
            box->accept();
        }
    });
    poll.start();
    menuItem(o.window(), "打印预览(&V)").trigger();
    poll.stop();
    ASSERT_TRUE(previewed) << "no preview with 打印";
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.front(), "已打印到文件：" + t.printing->lastPdf().toStdString());
    EXPECT_EQ(told.front(), byMenu) << "the same job, the same file";
}

TEST(PrintJobs, AProgramsPrintingToFilesEndsWithOneMessage)
{
    forms::testing::qtApp();
    PrintingWindows t;
    Office& o = t.o;
    o.sheet().Range("A1").setValue("现金");
    o.xl.ActiveWorkbook().Worksheets().Add();
    o.sheet().Range("A1").setValue("存货");

    // a program's command prints two sheets: nothing is said until it ends
    o.app->beginCommand();
    auto book = o.xl.ActiveWorkbook();
    for (long i = 1; i <= 2; ++i)
        book.Worksheets(i).PrintOut();
    t.printing->tellPrintedFiles();
    EXPECT_TRUE(printedFilesBoxes().empty()) << "told while the command ran";
    o.app->endCommand();
    t.printing->tellPrintedFiles();
    t.printing->tellPrintedFiles();
    Office::settle();
    const auto boxes = printedFilesBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front()->text(), QString("已打印 2 个文件到文件夹：%1").arg(t.pdfs.path()));
    boxes.front()->close();
    Office::settle();

    // the user's own printing outside a command is told by its window, not by this message
    o.sheet().PrintOut();
    t.printing->tellPrintedFiles();
    EXPECT_TRUE(printedFilesBoxes().empty());
}

TEST(PrintJobs, ALongJobShowsTheBusyCursorAndItsPageAndCancelStopsIt)
{
    forms::testing::qtApp();
    PrintingWindows t(0); // the progress at once, where a real job waits a second
    Office& o = t.o;
    o.sheet().Range("A1:C600").setValue("明细");
    std::vector<std::string> labels;
    bool busy = true;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible()) {
                labels.push_back(progress->labelText().toStdString());
                busy = busy && QApplication::overrideCursor() &&
                       QApplication::overrideCursor()->shape() == Qt::BusyCursor;
                if (labels.size() == 2)
                    for (auto* b : progress->findChildren<QPushButton*>())
                        if (b->text() == "取消") b->click();
            }
    });
    poll.start();
    o.sheet().PrintOut();
    poll.stop();
    ASSERT_GE(labels.size(), 2u) << "no progress shown";
    EXPECT_TRUE(QString::fromStdString(labels.front()).contains(QRegularExpression("^正在打印第 \\d+ 页，共 \\d+ 页$")))
        << labels.front();
    EXPECT_TRUE(busy) << "no busy cursor while printing";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor stays after the job";
    EXPECT_TRUE(QDir(t.pdfs.path()).entryList(QDir::Files).isEmpty()) << "a cancelled job left a file";
    o.windows->sync();
    EXPECT_EQ(o.window().status().text().toStdString(), "已取消打印");
}
