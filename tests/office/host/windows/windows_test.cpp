/*
 * Tests that drive the Qt workbook windows the way a user does and then check the result through
 * the xl object model, which is what a program sees. Each test builds an Office from the fixture.
 * It uses clicks, keys and widget calls on the grid, formula bar, tabs and menus.
 * `windows->sync()` pushes model changes into the widgets, and `Office::settle()` lets queued
 * events run, so checks of painted or shown state come after one or both. `answeringBox` runs an
 * action, closes the message box it raises with the given button and returns its text, or "" when
 * no box appeared.
 */
#include "fixture.h"

#include "office/automation/vb.h"
#include "office/calc/protection.h"
#include "office/excel/workbook.h"
#include "office/host/windows/sheet_painter.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

using namespace wintest;

namespace {

// The whole text the host must show when an edit touches a locked cell of a protected sheet; tests
// compare the full string, so its wording must match exactly.
constexpr const char* kProtectedMessage =
    "正在试图更改的单元格或图表受保护，因而是只读的。\n\n若要修改受保护单元格或图表，请先撤消工作表保护。";

// The file dialogs answered as a test says: the path it sets, or cancelled.
struct Answers : excel::DialogHost
{
    // What both dialogs answer: a set path is the chosen file, an empty optional stands for
    // Cancel.
    std::optional<std::string> path;
    // One entry per dialog asked, "open " plus its filter or "saveas " plus the offered name, so a
    // test can check which dialog ran and what it proposed.
    std::vector<std::string> asked;
    std::optional<std::string> openFile(const excel::FileDialogRequest& r) override
    {
        asked.push_back("open " + r.filter);
        return path;
    }
    std::optional<std::string> saveAsFile(const excel::FileDialogRequest& r) override
    {
        asked.push_back("saveas " + r.initialName);
        return path;
    }
};

} // namespace

// Each case is typed into B2 and entered. For example "001" becomes the number 1, "'5" the text 5
// and "1,000" the number 1000. The last case leaves 1000 in B2, which the formula bar check after
// the loop depends on.
TEST(WorkbookWindow, TypingGoesThroughTheTypedEntryParser)
{
    Office o;
    struct Case
    {
        const char* typed;
        Variant value;
    };
    const std::vector<Case> cases = {
        {"12.5", Variant(12.5)}, {"001", Variant(1.0)},  {"=2*3", Variant(6.0)},
        {"'5", Variant("5")},    {"TRUE", Variant(true)}, {"1,000", Variant(1000.0)},
    };
    for (const auto& k : cases) {
        o.type("B2", QString::fromUtf8(k.typed));
        EXPECT_EQ(o.value("B2"), k.value) << k.typed;
        EXPECT_EQ(o.xl.ActiveCell().Address(), "$B$3") << "Enter moves down: " << k.typed;
    }
    o.click("B2");
    EXPECT_EQ(o.window().formulaBar().text().toStdString(), "1000");
    EXPECT_EQ(o.window().nameBox().text().toStdString(), "B2");
    EXPECT_EQ(o.window().windowTitle().toStdString(), "Book1");
    EXPECT_FALSE(o.app->activeWorkbook()->saved()) << "typing is a change";

    // the formula bar enters the same way
    o.sheet().Range("A1").setValue(4.0);
    o.click("C2");
    // Text set in the formula bar and committed with Return goes through the same parser: with A1
    // at 4, =A1*2 gives 8 in C2.
    o.window().formulaBar().setText("=A1*2");
    QTest::keyClick(&o.window().formulaBar(), Qt::Key_Return);
    EXPECT_EQ(o.value("C2"), Variant(8.0));

    // Escape leaves the cell as it was
    o.click("C2");
    // A first key on the viewport starts an edit, and Escape then drops it without touching C2's
    // value.
    Office::keys(o.grid().viewport(), "9");
    QTest::keyClick(o.grid().editor(), Qt::Key_Escape);
    EXPECT_EQ(o.value("C2"), Variant(8.0));

    // the formula bar shows what is being typed into the cell, as it is typed
    auto bar = [&] { return o.window().formulaBar().text().toStdString(); };
    // C2 is still selected, so typing starts a fresh entry and the bar mirrors each keystroke,
    // Backspace included.
    Office::keys(o.grid().viewport(), "1");
    EXPECT_EQ(bar(), "1");
    Office::keys(o.grid().editor(), "2.5");
    EXPECT_EQ(bar(), "12.5");
    QTest::keyClick(o.grid().editor(), Qt::Key_Backspace);
    EXPECT_EQ(bar(), "12.");
    QTest::keyClick(o.grid().editor(), Qt::Key_Escape);
    EXPECT_EQ(bar(), "=A1*2") << "Escape: the cell's own again";
    // F2 edits the existing content instead of replacing it, so "+1" is appended: 4*2+1 gives 9.
    QTest::keyClick(o.grid().viewport(), Qt::Key_F2);
    Office::keys(o.grid().editor(), "+1");
    EXPECT_EQ(bar(), "=A1*2+1");
    QTest::keyClick(o.grid().editor(), Qt::Key_Return);
    EXPECT_EQ(o.value("C2"), Variant(9.0));
}

// B2 keeps the default locked state while C2 is unlocked before Protect. Each refused edit must
// raise the protection message and leave the value and the editor untouched.
TEST(WorkbookWindow, ProtectionRefusesWithAMessageAndNothingChanges)
{
    Office o;
    auto s = o.sheet();
    s.Range("B2").setValue("原值");
    s.Range("C2").setLocked(false);
    s.Range("B5").setValue("第五行");
    s.Protect("pw");
    o.windows->sync();

    EXPECT_EQ(answeringBox([&] { o.type("B2", "新值"); }), kProtectedMessage);
    EXPECT_EQ(o.value("B2"), Variant("原值"));
    EXPECT_FALSE(o.grid().editing());

    EXPECT_EQ(answeringBox([&] { o.type("C2", "可写"); }), "") << "an unlocked cell takes the entry";
    EXPECT_EQ(o.value("C2"), Variant("可写"));

    o.click("B2");
    EXPECT_EQ(answeringBox([&] { o.key(Qt::Key_Delete); }), kProtectedMessage);
    EXPECT_EQ(o.value("B2"), Variant("原值"));

    o.clickRowHeader(3);
    // Row 3 is selected. Insert and delete are only checked for some message, not its wording; B5
    // keeping its text shows no row moved.
    EXPECT_NE(answeringBox([&] { o.grid().insertRowsOrColumns(); }), "");
    EXPECT_NE(answeringBox([&] { o.grid().deleteRowsOrColumns(); }), "");
    EXPECT_EQ(o.value("B5"), Variant("第五行"));

    // copying a locked cell onto another locked one is refused as well
    o.click("C2");
    o.key(Qt::Key_C, Qt::ControlModifier);
    o.click("B2");
    // The source C2 is unlocked but the target B2 is locked, and the paste is refused because of
    // the target.
    EXPECT_EQ(answeringBox([&] { o.key(Qt::Key_V, Qt::ControlModifier); }), kProtectedMessage);
    EXPECT_EQ(o.value("B2"), Variant("原值"));
}

TEST(WorkbookWindow, EditsOfAnUnprotectedSheet)
{
    Office o;
    auto s = o.sheet();
    s.Range("B2").setValue(7.0);
    s.Range("B3").setValue("三");
    s.Range("B4").setValue("四");
    o.windows->sync();

    o.click("B2");
    o.key(Qt::Key_C, Qt::ControlModifier);
    o.click("D4");
    o.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(o.value("D4"), Variant(7.0));

    // Inserting at row 3 pushes B3's text down to B4 and leaves B3 empty; deleting row 3 then
    // brings it back.
    o.clickRowHeader(3);
    o.grid().insertRowsOrColumns();
    EXPECT_EQ(o.value("B3"), Variant());
    EXPECT_EQ(o.value("B4"), Variant("三"));
    o.clickRowHeader(3);
    o.grid().deleteRowsOrColumns();
    EXPECT_EQ(o.value("B3"), Variant("三"));

    o.click("B3");
    // Shift-click makes B3:B4 one selection, so Delete clears both cells while B2 above keeps its
    // value.
    o.click("B4", Qt::ShiftModifier);
    o.key(Qt::Key_Delete);
    EXPECT_EQ(o.value("B3"), Variant());
    EXPECT_EQ(o.value("B4"), Variant());
    EXPECT_EQ(o.value("B2"), Variant(7.0));
}

TEST(WorkbookWindow, SelectionIsWhatTheObjectModelReports)
{
    Office o;
    o.sheet().Range("E10:F11").Merge();
    o.sheet().Columns("H").setHidden(true); // arrows step over it
    o.sheet().Rows(20L).setHidden(true);
    o.windows->sync();
    struct Case
    {
        const char* name;
        std::function<void()> act;
        const char* selection;
        const char* active;
    };
    // The cases run in order, each starting from the selection the previous one left. For example
    // shift-down turns C4:E6 into C4:E7, and Right from the merged E10:F11 lands on G10 because it
    // leaves from the area's right edge at F. Right from G10 skips hidden H to reach I10, and Down
    // from I19 skips hidden row 20 to reach I21.
    const std::vector<Case> cases = {
        {"a cell", [&] { o.click("C4"); }, "$C$4", "$C$4"},
        {"shift-click extends from the anchor", [&] { o.click("E6", Qt::ShiftModifier); }, "$C$4:$E$6",
         "$C$4"},
        {"shift-arrows extend", [&] { o.key(Qt::Key_Down, Qt::ShiftModifier); }, "$C$4:$E$7", "$C$4"},
        {"a row header", [&] { o.clickRowHeader(5); }, "$5:$5", "$A$5"},
        {"a column header", [&] { o.clickColumnHeader(2); }, "$B:$B", "$B$1"},
        {"a merged area is selected whole", [&] { o.click("F11"); }, "$E$10:$F$11", "$E$10"},
        {"an arrow leaves the merged area from its edge", [&] { o.key(Qt::Key_Right); }, "$G$10", "$G$10"},
        {"hidden columns are stepped over", [&] { o.key(Qt::Key_Right); }, "$I$10", "$I$10"},
        {"hidden rows are stepped over", [&] { o.click("I19"), o.key(Qt::Key_Down); }, "$I$21", "$I$21"},
        {"Home goes to the row's first column", [&] { o.key(Qt::Key_Home); }, "$A$21", "$A$21"},
        {"Ctrl+Home goes to A1", [&] { o.key(Qt::Key_Home, Qt::ControlModifier); }, "$A$1", "$A$1"},
    };
    for (const auto& k : cases) {
        k.act();
        EXPECT_EQ(o.xl.Selection().Address(), k.selection) << k.name;
        EXPECT_EQ(o.xl.ActiveCell().Address(), k.active) << k.name;
        // The window object's ActiveCell, read through the generic property call, must agree with
        // the application's.
        EXPECT_EQ(xl::Range(o.xl.ActiveWindow().object()->get("ActiveCell")).Address(), k.active) << k.name;
    }
}

TEST(WorkbookWindow, ACellInsideAMergedAreaShowsTheWholeAreaSelected)
{
    Office o;
    auto s = o.sheet();
    s.Range("A4:E4").Merge();
    s.Range("A4").setValue("重置成本测算表");
    s.Range("A4").setHorizontalAlignment(-4108); // centred
    // Each picture first syncs and repaints so the grab shows the current selection.
    auto picture = [&] {
        o.windows->sync();
        o.grid().viewport()->repaint();
        return o.grid().viewport()->grab().toImage();
    };
    // a generator leaves its cursor on C4, a cell in the middle of the merged area
    s.Range("C4").Select();
    const QImage fromInside = picture();
    s.Range("A4").Select();
    const QImage fromCorner = picture();
    EXPECT_EQ(fromInside, fromCorner) << "the frame and the text as with the area's own cell active";
    // the frame runs along the area's left and right edges, not round C4
    const QRect area = o.grid().cellRect(o.at("A4"));
    // The merged area spans five columns, so requiring more than four single-cell widths shows the
    // frame is drawn round the area and not round C4.
    ASSERT_GT(area.width(), o.grid().cellRect(o.at("F4")).width() * 4);
    // A pixel counts as frame when its green exceeds its red by more than 40. Each edge check also
    // accepts the neighbouring pixel to allow for a one-pixel offset.
    auto framed = [&](QPoint p) { return qGreen(fromInside.pixel(p)) > qRed(fromInside.pixel(p)) + 40; };
    const int y = area.center().y();
    EXPECT_TRUE(framed({area.left(), y}) || framed({area.left() + 1, y})) << "left edge";
    EXPECT_TRUE(framed({area.right(), y}) || framed({area.right() - 1, y})) << "right edge";
}

TEST(WorkbookWindow, SheetTabsShowTheVisibleSheetsInOrder)
{
    Office o;
    auto tabs = [&] {
        std::vector<std::string> names;
        for (int i = 0; i < o.window().tabs().count(); ++i)
            names.push_back(o.window().tabs().tabText(i).toStdString());
        return names;
    };
    EXPECT_EQ(tabs(), (std::vector<std::string>{"Sheet1", "Sheet2", "Sheet3"}));
    o.xl.Sheets("Sheet2").setVisible(false);
    o.xl.Sheets("Sheet3").setName("机器设备");
    o.windows->sync();
    // Hiding Sheet2 removes its tab, so index 1 now belongs to the renamed third sheet.
    EXPECT_EQ(tabs(), (std::vector<std::string>{"Sheet1", "机器设备"}));

    o.window().tabs().setCurrentIndex(1);
    EXPECT_EQ(o.xl.ActiveSheet().Name(), "机器设备");
    o.type("A1", "x");
    EXPECT_EQ(o.xl.Sheets("机器设备").Range("A1").Value(), Variant("x"));
    EXPECT_EQ(o.xl.Sheets("Sheet1").Range("A1").Value(), Variant());

    o.xl.Sheets("Sheet1").Activate();
    o.windows->sync();
    // A sheet activated through the object model only shows in the tab bar after a sync.
    EXPECT_EQ(o.window().tabs().currentIndex(), 0) << "a command's choice of sheet shows";
}

TEST(OfficeWindows, TheBusyCursorShowsWhileCallsComeNotWhileTheProgramWaitsOnItsUser)
{
    Office o;
    auto busy = [&] { return o.window().cursor().shape() == Qt::BusyCursor; };
    o.app->beginCommand();
    Office::settle();
    EXPECT_TRUE(busy()) << "a command starts";
    // the program asks its user a question: no call comes
    EXPECT_TRUE(QTest::qWaitFor([&] { return !busy(); }, 5000)) << "busy while nothing runs";
    o.windows->sync();
    EXPECT_FALSE(busy()) << "a sync while the program waits";
    EXPECT_TRUE(o.windows->locked(o.window())) << "the user's input still waits for the command";
    // the user answered: the command's calls come again
    o.windows->callServed();
    EXPECT_TRUE(busy());
    o.app->endCommand();
    Office::settle();
    EXPECT_FALSE(busy());
    o.windows->callServed();
    // Once the command has ended, a served call no longer sets the busy cursor.
    EXPECT_FALSE(busy()) << "a call outside a command";
}

TEST(OfficeWindows, InputIsRefusedWhileACommandRuns)
{
    Office o;
    o.type("A1", "1");
    // a program's events, as its connection announces them: a command that shows a modeless form
    // and ends, the user working beside the form, one of the form's buttons running
    struct Step
    {
        const char* name;
        std::function<void()> announce;
        bool locked;
    };
    const std::vector<Step> steps = {
        {"a command starts", [&] { o.app->beginCommand(); }, true},
        {"it ends, leaving its modeless form open", [&] { o.app->endCommand(); }, false},
        {"a button of the form runs", [&] { o.app->beginCommand(); }, true},
        {"the button's handler ends", [&] { o.app->endCommand(); }, false},
    };
    int n = 0;
    for (const auto& step : steps) {
        step.announce();
        Office::settle();
        // Each step types a different number (10, 20, 30, 40), so A1 only equals it when this
        // step's entry was taken.
        const std::string typed = std::to_string(++n * 10);
        o.click("C3");
        if (!step.locked) {
            EXPECT_EQ(o.xl.ActiveCell().Address(), "$C$3") << step.name;
        }
        o.type("A1", QString::fromStdString(typed));
        EXPECT_EQ(o.value("A1") == Variant(std::stod(typed)), !step.locked) << step.name;
        EXPECT_EQ(o.window().cursor().shape() == Qt::BusyCursor, step.locked) << step.name;
        if (step.locked) {
            EXPECT_TRUE(o.windows->locked(o.window())) << step.name;
            EXPECT_FALSE(o.grid().editing()) << step.name;
        }
        // the menu's shortcuts are input too
        const long books = o.xl.Workbooks().Count();
        // Ctrl+N adds a workbook only while input is accepted; while locked the count must stay
        // the same.
        QTest::keyClick(o.grid().viewport(), Qt::Key_N, Qt::ControlModifier);
        Office::settle();
        EXPECT_EQ(o.xl.Workbooks().Count(), step.locked ? books : books + 1) << step.name;
        // The first workbook is made active again so the next step types into the same sheet.
        o.xl.Workbooks().Item(1L).Activate();
        o.windows->sync();
        // the selection stays where the command put it
        if (step.locked) {
            // A selection set by the object model during a command must survive the user's click
            // on B2.
            o.sheet().Range("D9").Select();
            o.click("B2");
            EXPECT_EQ(o.xl.ActiveCell().Address(), "$D$9") << step.name;
        }
    }
}

TEST(OfficeWindows, AFailedCommandStillTurnsScreenUpdatingOnAndTheWindowsFollow)
{
    Office o;
    o.xl.setStatusBar("正在计算…");
    o.windows->sync();
    EXPECT_EQ(o.window().status().text().toStdString(), "正在计算…");

    auto picture = [&] {
        o.grid().viewport()->repaint();
        return o.grid().viewport()->grab().toImage();
    };
    const QImage before = picture();
    o.app->beginCommand();
    o.xl.setScreenUpdating(false);
    o.sheet().Range("A1").setValue("命令写的");
    // Setting the status bar to false while screen updating is off must leave the old text on
    // screen until updating resumes.
    o.xl.setStatusBar(false);
    o.windows->sync();
    EXPECT_EQ(o.window().status().text().toStdString(), "正在计算…")
        << "no repainting while screen updating is off";
    EXPECT_EQ(picture(), before) << "the grid shows what it showed";
    // the user may still scroll a locked window with the wheel
    QWheelEvent wheel(QPointF(200, 200), o.grid().viewport()->mapToGlobal(QPointF(200, 200)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(o.grid().viewport(), &wheel);
    EXPECT_GT(o.grid().verticalScrollBar()->value(), 0);
    // Scrolling back keeps the later pictures comparable with the one taken before.
    o.grid().verticalScrollBar()->setValue(0);
    // the command fails here; its boundary still announces the end
    o.app->endCommand();
    Office::settle();
    EXPECT_EQ(o.xl.object()->get("ScreenUpdating"), Variant(true));
    EXPECT_EQ(o.window().status().text().toStdString(), "就绪");
    EXPECT_NE(picture(), before) << "what the command wrote shows";
    o.click("A1");
    EXPECT_EQ(o.window().formulaBar().text().toStdString(), "命令写的");
}

TEST(OfficeWindows, VisibleShowsTheWindowsAndClosingTheLastOneEndsTheInstance)
{
    excel::Office office;
    auto hidden = office.create();
    xl::Application x(hidden);
    x.Workbooks().Add();
    x.Workbooks().Add();
    auto windows = windows::showOfficeWindows(office);
    // Windows exist only for a visible instance; they appear after setVisible and a sync, and
    // vanish when it is hidden again.
    EXPECT_TRUE(windows->windows().empty()) << "an invisible instance shows nothing";

    hidden->setVisible(true);
    windows->sync();
    ASSERT_EQ(windows->windows().size(), 2u);
    WorkbookWindow* book2 = windows->windowOf(*hidden->workbooks()[1]);
    ASSERT_NE(book2, nullptr);
    EXPECT_EQ(book2->windowTitle().toStdString(), "Book2");
    EXPECT_TRUE(book2->isVisible());

    hidden->setVisible(false);
    windows->sync();
    EXPECT_TRUE(windows->windows().empty());
    hidden->setVisible(true);
    windows->sync();

    // an unsaved change is asked about; Cancel keeps the workbook open
    x.Workbooks().Item("Book1").Worksheets("Sheet1").Range("A1").setValue(1.0);
    WorkbookWindow* book1 = windows->windowOf(*hidden->workbooks()[0]);
    // Closing with an unsaved change asks. Cancel keeps both workbooks, and No closes Book1
    // without saving.
    EXPECT_EQ(answeringBox([&] { book1->close(); }, QMessageBox::Cancel), "是否保存对“Book1”的更改？");
    EXPECT_EQ(x.Workbooks().Count(), 2);
    EXPECT_EQ(answeringBox([&] { book1->close(); }, QMessageBox::No), "是否保存对“Book1”的更改？");
    Office::settle();
    EXPECT_EQ(x.Workbooks().Count(), 1);
    EXPECT_EQ(windows->windows().size(), 1u);
    EXPECT_EQ(office.instances().size(), 1u);

    EXPECT_EQ(answeringBox([&] { windows->windows().front()->close(); }), "")
        << "nothing unsaved: no question";
    Office::settle();
    // Closing the last window of a visible instance removes the instance from the office.
    EXPECT_TRUE(office.instances().empty()) << "the last window of a visible instance ends it";
    EXPECT_TRUE(windows->windows().empty());
    windows.reset();
    // Pending deletions of the closed windows run before the test's objects go out of scope.
    forms::testing::flushDeletes();
}

TEST(WorkbookWindow, TheOfficeMenuCreatesSavesClosesAndOpensWorkbooks)
{
    auto answers = std::make_shared<Answers>();
    excel::OfficeServices services;
    services.dialogs = answers;
    excel::Office office(services);
    auto app = office.create();
    xl::Application x(app);
    app->setVisible(true);
    x.Workbooks().Add();
    auto windows = windows::showOfficeWindows(office);
    QTemporaryDir dir;
    WorkbookWindow* first = windows->windowOf(*app->activeWorkbook());
    ASSERT_NE(first, nullptr);

    first->newWorkbook();
    Office::settle();
    EXPECT_EQ(windows->windows().size(), 2u);
    EXPECT_EQ(x.ActiveWorkbook().Name(), "Book2");

    // Save of a workbook never saved asks for a name; a name without extension gets .xlsx
    x.Workbooks().Item("Book1").Worksheets("Sheet1").Range("A1").setValue("内容");
    // The answered name has no extension, so the file is expected as 项目.xlsx and the window title
    // follows it.
    answers->path = dir.filePath("项目").toStdString();
    EXPECT_TRUE(first->save());
    EXPECT_EQ(answers->asked.back(), "saveas Book1");
    EXPECT_TRUE(QFile::exists(dir.filePath("项目.xlsx")));
    EXPECT_EQ(first->windowTitle().toStdString(), "项目.xlsx");
    answers->path.reset();
    // With the path cleared the dialog counts as cancelled and saveAs reports false.
    EXPECT_FALSE(first->saveAs()) << "cancelled";

    EXPECT_EQ(answeringBox([&] { first->close(); }), "") << "saved: closes without a question";
    Office::settle();
    EXPECT_EQ(x.Workbooks().Count(), 1);
    EXPECT_EQ(office.instances().size(), 1u) << "another window of the instance is still open";

    answers->path = dir.filePath("项目.xlsx").toStdString();
    windows->windows().front()->openWorkbook();
    Office::settle();
    EXPECT_EQ(x.ActiveWorkbook().Name(), "项目.xlsx");
    EXPECT_EQ(x.ActiveWorkbook().Worksheets("Sheet1").Range("A1").Value(), Variant("内容"));
    EXPECT_EQ(windows->windows().size(), 2u);

    // a document chosen in 打开 goes to the word processor's windows, whatever the case of its name
    std::vector<std::string> documents;
    // Files of document types go to this callback instead of being opened as workbooks, whatever
    // the case of their extension. The window count therefore stays at 2.
    windows->onOpenDocument([&](const std::string& path) { documents.push_back(path); });
    for (const char* name : {"报告.docx", "BG.DOT", "说明.doc"}) {
        answers->path = dir.filePath(name).toStdString();
        windows->windows().front()->openWorkbook();
        EXPECT_EQ(documents.back(), *answers->path);
    }
    EXPECT_EQ(documents.size(), 3u);
    // The open dialog's filter offered document patterns as well.
    EXPECT_NE(answers->asked.back().find("*.docx"), std::string::npos) << "the dialog lists documents";
    EXPECT_EQ(windows->windows().size(), 2u);
    windows.reset();
    forms::testing::flushDeletes();
}

TEST(WorkbookWindow, OpenTellsInChineseWhatKeptAFileFromOpeningAndWhatToDo)
{
    auto answers = std::make_shared<Answers>();
    Office o{excel::OfficeServices{excel::formulaEngineServices(), excel::diskWorkbookFiles(), answers, "11.0"}};
    QTemporaryDir dir;
    // Writes the bytes to a file in the temporary directory and returns its path; the file is
    // closed when the QFile goes out of scope.
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName().toStdString();
    };
    // a workbook of the name 项目.xlsx is open; another file of that name waits elsewhere
    o.xl.ActiveWorkbook().SaveAs(dir.filePath("项目.xlsx").toStdString());
    QDir(dir.path()).mkdir("旧");
    QFile::copy(dir.filePath("项目.xlsx"), dir.filePath("旧/项目.xlsx"));
    QFile whole(dir.filePath("项目.xlsx"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray saved = whole.readAll();
    struct Case
    {
        std::string path;
        std::string told;
    };
    // The cases cover a missing file, a second file with the name of an open workbook,
    // tab-separated text under an .xls name, and the first half of a saved .xlsx. Each must
    // produce its whole message and open nothing.
    const std::vector<Case> cases = {
        {dir.filePath("不在.xlsx").toStdString(),
         "找不到文件“不在.xlsx”。\n\n请检查文件名和所在的文件夹是否正确，文件是否已被移动或删除。"},
        {dir.filePath("旧/项目.xlsx").toStdString(),
         "已经打开了一个名为“项目.xlsx”的工作簿。\n\n请先关闭已打开的同名工作簿，再打开这个文件；或把这个文件"
         "改名后再打开。"},
        {write("清单.xls", "名称\t金额\n现金\t100\n"),
         "无法打开文件“清单.xls”：它不是本程序能读取的工作簿。\n\n请选择扩展名为 .xlsx 或 .xls 的工作簿。"
         "旧版格式的 .xls 文件请先在其他电子表格程序中另存为 .xlsx 格式，再打开。"},
        {write("半个.xlsx", saved.left(saved.size() / 2)),
         "无法打开文件“半个.xlsx”：它不是本程序能读取的工作簿。\n\n请选择扩展名为 .xlsx 或 .xls 的工作簿。"
         "旧版格式的 .xls 文件请先在其他电子表格程序中另存为 .xlsx 格式，再打开。"},
    };
    for (const Case& k : cases) {
        answers->path = k.path;
        EXPECT_EQ(answeringBox([&] { o.window().openWorkbook(); }), k.told) << k.path;
        EXPECT_EQ(o.xl.Workbooks().Count(), 1) << k.path;
    }
}

TEST(SheetPainter, CellsShowTheirValuesThroughTheirNumberFormats)
{
    Office o;
    struct Case
    {
        Variant value;
        const char* format;
        bool zeros;
        const char* shown;
    };
    // With zeros false a zero shows as empty, with it true as 0.00. Formatting 0.125 as 0.0% gives
    // 12.5%, and the text 2024-1-31 formatted yyyy-mm-dd shows padded as 2024-01-31.
    const std::vector<Case> cases = {
        {Variant(1234.5), "#,##0.00", true, "1,234.50"},
        {Variant(0.125), "0.0%", true, "12.5%"},
        {Variant(0.0), "#,##0.00", false, ""},
        {Variant(0.0), "#,##0.00", true, "0.00"},
        {Variant("2024-1-31"), "yyyy-mm-dd", true, "2024-01-31"},
        {Variant("√"), "General", false, "√"},
        {Variant(), "General", true, ""},
    };
    const auto& model = o.app->activeWorkbook()->model();
    for (const auto& k : cases) {
        auto cell = o.sheet().Range("B2");
        cell.ClearContents();
        cell.setNumberFormat(k.format);
        // The empty-value case skips setValue, so the cleared cell must show nothing.
        if (!k.value.isEmpty()) cell.setValue(k.value);
        // Position {2, 2} is the cell written above as B2.
        EXPECT_EQ(windows::displayText(model, model.activeSheet(), {2, 2}, k.zeros).toStdString(), k.shown)
            << k.format << " " << k.shown;
    }
}
