#pragma once
// An in-process office with one visible instance and its windows on the offscreen platform, and
// helpers that act as the user does: clicks and keys go through Qt's event delivery, so the
// office's input lock sees them as it sees a real user's.

#include "forms/qt/qt_app.h"
#include "office/excel/handles.h"
#include "office/excel/office.h"
#include "office/host/windows/grid_view.h"
#include "office/host/windows/name_box.h"
#include "office/host/windows/office_windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

namespace wintest {

using namespace office;
namespace xl = office::xl;
using office::windows::GridView;
using office::windows::OfficeWindows;
using office::windows::WorkbookWindow;

struct Office
{
    excel::Office office;
    std::shared_ptr<excel::Application> app = office.create();
    xl::Application xl{app};
    std::unique_ptr<OfficeWindows> windows;

    // A blank workbook, or a new one from a template file.
    explicit Office(excel::OfficeServices services = {}, const std::string& templ = {})
        : office(std::move(services))
    {
        app->setVisible(true);
        if (templ.empty())
            xl.Workbooks().Add();
        else
            xl.Workbooks().Add(templ);
        windows = windows::showOfficeWindows(office);
        settle();
    }
    ~Office()
    {
        windows.reset();
        forms::testing::flushDeletes();
    }

    WorkbookWindow& window() { return *windows->windowOf(*app->activeWorkbook()); }
    GridView& grid() { return window().grid(); }
    xl::Worksheet sheet() { return xl.ActiveSheet(); }
    Variant value(const char* a1) { return sheet().Range(a1).Value(); }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    calc::CellPos at(const char* a1) { return calc::parseA1(a1)->topLeft(); }
    void click(const char* a1, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, mods, grid().cellRect(at(a1)).center());
    }
    void clickRowHeader(int row)
    {
        const QRect r = grid().cellRect({row, 1});
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {},
                          QPoint(grid().headerWidth() / 2, r.center().y()));
    }
    void clickColumnHeader(int col)
    {
        const QRect r = grid().cellRect({1, col});
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {},
                          QPoint(r.center().x(), grid().headerHeight() / 2));
    }
    // Types into the cell under the cursor and presses Enter, as a user types into the grid.
    void type(const char* a1, const QString& text)
    {
        click(a1);
        keys(grid().viewport(), text.left(1)); // the first key opens the editor
        if (grid().editing()) {
            keys(grid().editor(), text.mid(1));
            QTest::keyClick(grid().editor(), Qt::Key_Return);
        }
    }
    // Key presses that carry text, Chinese included (QTest's keyClicks knows ASCII alone).
    static void keys(QWidget* target, const QString& text)
    {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &release);
        }
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(grid().viewport(), k, mods); }
};

// Runs `action`, answering the message box it shows with `button`; the box's text, or "" when none
// showed.
// Runs `action` and answers every message box it shows with `button`; the boxes' texts in order.
inline std::vector<std::string> answeringBoxes(const std::function<void()>& action,
                                               QMessageBox::StandardButton button = QMessageBox::Ok)
{
    std::vector<std::string> texts;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts.push_back(box->text().toStdString());
            if (auto* b = box->button(button))
                b->click();
            else
                box->reject();
        }
    });
    timer.start();
    action();
    timer.stop();
    return texts;
}

// The item of a window's menu that reads `text`.
inline QAction& menuItem(QWidget& window, const QString& text)
{
    for (QAction* a : window.findChildren<QAction*>())
        if (a->text() == text) return *a;
    throw std::runtime_error("no menu item " + text.toStdString());
}

// The text of the last message box `action` showed ("" when none).
inline std::string answeringBox(const std::function<void()>& action,
                                QMessageBox::StandardButton button = QMessageBox::Ok)
{
    const auto texts = answeringBoxes(action, button);
    return texts.empty() ? std::string() : texts.back();
}

} // namespace wintest
