// What the office tells of print jobs that go to PDF files: the status bar of the printed
// workbook's window, and after a program's command one message for all the files it wrote.
#include "fixture.h"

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
