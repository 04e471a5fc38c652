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
#include <QTreeView>
#include <QHeaderView>
#include <QRegularExpression>

#include <map>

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

TEST(OfficeDialogs, FileDialogColumnsSpeakChineseAndAreNotCut)
{
    forms::testing::qtApp();
    QTemporaryDir dir;
    QFile file(dir.filePath("评估项目表1.xlsx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(423'936, 'x')); // 414 KiB
    file.close();
    QDir(dir.path()).mkdir("底稿");
    const auto dialog = windows::QtOfficeDialogs::makeFileDialog({"", "", "", dir.path().toStdString()}, false);
    dialog->show();
    auto* view = dialog->findChild<QTreeView*>();
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) == 2; }, 5000));
    std::map<std::string, QStringList> rows;
    for (int r = 0; r < 2; ++r) {
        QStringList row;
        for (int c = 0; c < 4; ++c)
            row << model->index(r, c, root).data().toString();
        rows[row.front().toStdString()] = row;
    }
    const QStringList workbook = rows["评估项目表1.xlsx"], folder = rows["底稿"];
    ASSERT_EQ(workbook.size(), 4);
    EXPECT_EQ(workbook[1].toStdString(), "414 KB");
    EXPECT_EQ(workbook[2].toStdString(), "XLSX 文件");
    EXPECT_TRUE(QRegularExpression("^\\d{4}/\\d{1,2}/\\d{1,2} \\d{2}:\\d{2}$").match(workbook[3]).hasMatch())
        << workbook[3].toStdString();
    EXPECT_EQ(folder.value(2).toStdString(), "文件夹");
    QStringList headers;
    for (int c = 0; c < 4; ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"名称", "大小", "类型", "修改日期"}));
    // each column as wide as what it shows
    QTest::qWait(0);
    for (int c = 1; c < 4; ++c)
        for (const QStringList& row : {workbook, folder, headers})
            EXPECT_GT(view->header()->sectionSize(c), view->fontMetrics().horizontalAdvance(row[c]))
                << row[c].toStdString();
}

TEST(OfficeWindows, TheOfficesBoxesAreAsWideAsTheirTitle)
{
    Office o;
    int width = 0, titleWidth = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            width = box->width();
            titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
            box->accept();
        }
    });
    timer.start();
    o.window().refuse("引用无效。");
    ASSERT_GT(titleWidth, 0);
    EXPECT_GE(width, titleWidth + 150) << "room for the title and the title bar's buttons";
}
