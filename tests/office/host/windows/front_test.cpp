// Where the office's workbook windows open and when they come to the front.
#include "fixture.h"

#include <QScreen>
#include <QScrollBar>

using namespace wintest;

namespace {

// Counts the times a window was raised.
struct Raises : QObject
{
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::ZOrderChange) ++count;
        return false;
    }
};

} // namespace

TEST(OfficeWindows, AWindowComesForwardWhenNewOrAskedForAndStaysBehindOnARoutineSync)
{
    Office o;
    Raises raises;
    o.window().installEventFilter(&raises);
    // the user brought another window to the front; a command writes, the windows follow
    o.sheet().Range("A1").setValue("新");
    o.windows->sync();
    o.windows->sync();
    EXPECT_EQ(raises.count, 0);
    // a program activates the workbook, or makes the instance visible: once each
    o.xl.ActiveWorkbook().Activate();
    o.windows->sync();
    o.windows->sync();
    EXPECT_EQ(raises.count, 1);
    o.xl.setVisible(true);
    o.windows->sync();
    EXPECT_EQ(raises.count, 2);
}

TEST(OfficeWindows, NewWindowsOpenInsideTheAvailableScreenArea)
{
    Office o;
    for (int i = 0; i < 9; ++i)
        o.xl.Workbooks().Add();
    o.windows->sync();
    const QRect area = o.window().screen()->availableGeometry();
    ASSERT_EQ(o.windows->windows().size(), 10u);
    for (WorkbookWindow* w : o.windows->windows())
        EXPECT_TRUE(area.contains(w->frameGeometry()))
            << w->windowTitle().toStdString() << " at " << w->frameGeometry().x() << ","
            << w->frameGeometry().y() << " " << w->frameGeometry().width() << "x"
            << w->frameGeometry().height() << " outside the area " << area.width() << "x" << area.height();
}

TEST(OfficeWindows, AWorkbookOpensAtItsSavedScrollPositionAndACommandsSelectionComesIntoSight)
{
    excel::Office office;
    auto app = office.create();
    xl::Application x(app);
    x.Workbooks().Add();
    // saved with row 150 and column J at the view's top left, and the active cell far from both
    x.ActiveSheet().Range("Z400").Select();
    app->activeWorkbook()->model().activeSheet().view().topLeft = {150, 10};
    app->setVisible(true);
    auto windows = windows::showOfficeWindows(office);
    Office::settle();
    GridView& grid = windows->windowOf(*app->activeWorkbook())->grid();
    const auto firstShown = [&] {
        return grid.cellAt(QPoint(grid.headerWidth() + 2, grid.headerHeight() + 2));
    };
    ASSERT_TRUE(firstShown());
    EXPECT_EQ(firstShown()->row, 150) << "opens at its saved first row";
    EXPECT_EQ(firstShown()->col, 10) << "and column";

    x.ActiveSheet().Range("AB300").Select();
    windows->sync();
    const QRect sight(grid.headerWidth(), grid.headerHeight(), grid.viewport()->width() - grid.headerWidth(),
                      grid.viewport()->height() - grid.headerHeight());
    EXPECT_TRUE(sight.contains(grid.cellRect(calc::parseA1("AB300")->topLeft())))
        << "a command's selection comes into sight";

    // Back to a form's first cell below its title rows (a generator's last step): the view shows
    // the sheet from its top, titles included, not from the cell's row.
    x.ActiveSheet().Range("C4").Activate();
    windows->sync();
    EXPECT_EQ(grid.verticalScrollBar()->value(), 0) << "rows 1 to 3 in sight";
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 0) << "columns A and B in sight";

    // A title merged wider than the window shows from its beginning, whichever side it is met from.
    x.ActiveSheet().Range("A1:BZ1").Merge();
    x.ActiveSheet().Range("BZ400").Select();
    windows->sync();
    ASSERT_GT(grid.horizontalScrollBar()->value(), 0);
    x.ActiveSheet().Range("A1").Select();
    windows->sync();
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 0) << "the title's left end in sight";
    EXPECT_EQ(grid.verticalScrollBar()->value(), 0);
    x.ActiveSheet().Range("B2").Select();
    windows->sync();
    x.ActiveSheet().Range("A1").Select();
    windows->sync();
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 0) << "the title's left end stays in sight";
    windows.reset();
    forms::testing::flushDeletes();
}
