// The main window offscreen: its toolbar's tips, and where it goes on the screen.

#include "app/main_window.h"
#include "shell/fixture.h"
#include "shell/menu.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QToolBar>
#include <QToolTip>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

template <class Condition> bool waitFor(Condition done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(MainWindow, ToolbarTipsShowWhileAnotherWindowHasTheFocus)
{
    shelltest::World w;
    shell::CommandTable table;
    MainWindow window(table, w.cx);
    window.show();
    QWidget elsewhere; // the workbook the user works in
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    ASSERT_FALSE(window.isActiveWindow());

    const auto& first = shell::toolbarButtons().front();
    auto* bar = window.findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    QAction* action = bar->findChild<QAction*>(QString::fromUtf8(first.key.data(), first.key.size()));
    ASSERT_NE(action, nullptr);
    QWidget* button = bar->widgetForAction(action);
    QTest::mouseMove(button, button->rect().center());
    EXPECT_TRUE(waitFor([] { return QToolTip::isVisible(); })) << "no tip over " << first.key;
    EXPECT_EQ(QToolTip::text().toStdString(), first.tooltip);
    QToolTip::hideText();
}

TEST(MainWindow, TopRightPlaceKeepsClearOfEarlierStarts)
{
    const QRect screen(0, 0, 1600, 1000);
    const QSize frame(258, 52);
    struct Case
    {
        const char* name;
        QRect area;
        std::vector<QRect> others;
        QPoint expected;
    };
    const std::vector<Case> cases = {
        {"alone", screen, {}, {1342, 0}},
        {"below a panel", QRect(0, 30, 1600, 970), {}, {1342, 30}},
        {"one earlier start there", screen, {QRect({1342, 0}, frame)}, {1342, 52}},
        {"two earlier starts there", screen, {QRect({1342, 0}, frame), QRect({1342, 52}, frame)}, {1342, 104}},
        {"an earlier start a pixel off", screen, {QRect({1341, 1}, frame)}, {1342, 52}},
        {"an earlier start moved away", screen, {QRect({200, 300}, frame)}, {1342, 0}},
        {"no room below", QRect(0, 0, 1600, 100), {QRect({1342, 0}, frame)}, {1342, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(topRightPlace(c.area, frame, c.others), c.expected) << c.name;
}

} // namespace
