#pragma once
// The QApplication of the renderer tests lives for the whole test run (qt_app.cpp): it is made
// before the first test and destroyed after the last one, before the program's exit handlers.
// Without a display the tests run on the offscreen platform; WZ_SCREENSHOT_DIR asks for a real one
// (run under xvfb-run).

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

namespace forms::testing {

inline QApplication& qtApp()
{
    return *static_cast<QApplication*>(QCoreApplication::instance());
}

// Lets windows closed with deleteLater go.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace forms::testing
