// The office's own dialogs and names: where the file dialogs start, Qt's texts in Chinese, the
// office's name on its boxes, and 文件 > 退出.
#include "fixture.h"

#include "office/host/windows/qt_dialogs.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include <cstdlib>

using namespace wintest;

namespace {

// HOME (and the XDG user folders with it) in a temporary folder for one test; the working
// directory elsewhere, where no dialog may start.
struct PrivateHome
{
    QTemporaryDir home, elsewhere;
    QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    QString oldWorking = QDir::currentPath();
    PrivateHome()
    {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
        QDir::setCurrent(elsewhere.path());
    }
    ~PrivateHome()
    {
        QDir::setCurrent(oldWorking);
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
};

} // namespace

TEST(OfficeDialogs, FileDialogsStartInTheFilesFolderElseTheUsersDocuments)
{
    forms::testing::qtApp();
    PrivateHome h;
    const QString documents = h.home.path() + "/Documents";
    const QString books = h.home.path() + "/项目";
    QDir().mkpath(books);
    struct Case
    {
        const char* name;
        std::string folder;
        bool documentsExist;
        QString expected;
    };
    const Case cases[] = {
        {"the workbook's folder", books.toStdString(), true, books},
        {"never saved", "", true, documents},
        {"its folder is gone", (books + "/gone").toStdString(), true, documents},
        {"no documents folder", "", false, h.home.path()},
    };
    for (const Case& c : cases) {
        if (c.documentsExist)
            QDir().mkpath(documents);
        else
            QDir(documents).removeRecursively();
        for (bool save : {false, true}) {
            const auto dialog = windows::QtOfficeDialogs::makeFileDialog({"评估项目表1.xls", "", "", c.folder}, save);
            EXPECT_EQ(dialog->directory().absolutePath(), c.expected) << c.name << (save ? ", save as" : ", open");
        }
    }
}

TEST(OfficeDialogs, QtsOwnTextsSpeakChinese)
{
    forms::testing::qtApp();
    ASSERT_TRUE(windows::installChineseQtTexts()) << "Qt's translations (qt6-translations-l10n) are missing";
    const auto dialog = windows::QtOfficeDialogs::makeFileDialog({"评估项目表1.xls", "", "", ""}, true);
    const auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().toStdString(), "取消");
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Save)->text().startsWith(QString::fromUtf8("保存")))
        << buttons->button(QDialogButtonBox::Save)->text().toStdString();
    // the other tests see Qt's own texts as they were
    for (auto* texts : QCoreApplication::instance()->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(texts);
        delete texts;
    }
}

TEST(OfficeWindows, QuitAsksForEachUnsavedWorkbookAndCancelKeepsAll)
{
    Office o;
    o.xl.Workbooks().Add();
    o.windows->sync();
    o.xl.Workbooks().Item("Book1").Worksheets("Sheet1").Range("A1").setValue(1.0);
    o.xl.Workbooks().Item("Book2").Worksheets("Sheet1").Range("A1").setValue(2.0);
    int quits = 0;
    o.windows->onQuitOffice([&] {
        // the office process asks every window before it ends
        if (o.windows->askToSaveAll()) ++quits;
    });
    QMenu* file = o.window().menuBar()->actions().front()->menu();
    QAction* quit = nullptr;
    for (QAction* a : file->actions())
        if (a->text() == QString::fromUtf8("退出(&X)")) quit = a;
    ASSERT_NE(quit, nullptr);

    const auto asked = [&](QMessageBox::StandardButton button) {
        return answeringBoxes([&] { quit->trigger(); }, button);
    };
    EXPECT_EQ(asked(QMessageBox::Cancel), (std::vector<std::string>{"是否保存对“Book1”的更改？"}));
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(o.xl.Workbooks().Count(), 2) << "Cancel keeps everything open";

    // asked again from the first, and No answers both questions
    EXPECT_EQ(asked(QMessageBox::No),
              (std::vector<std::string>{"是否保存对“Book1”的更改？", "是否保存对“Book2”的更改？"}));
    EXPECT_EQ(quits, 1);
}

TEST(OfficeWindows, TheOfficesBoxesCarryItsName)
{
    Office o;
    o.sheet().Range("A1").setValue(1.0);
    std::string title;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle().toStdString();
            box->button(QMessageBox::Cancel)->click();
        }
    });
    timer.start();
    o.window().close();
    EXPECT_EQ(title, "苇舟办公");
}
