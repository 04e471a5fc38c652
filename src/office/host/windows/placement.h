#pragma once
// Where a new window of the office opens: inside the available area of its screen (what the
// panels leave), title bar, tabs and status bar included.

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace office::windows {

// Gives a window that has not been shown yet its preferred size, shrunk to fit the area, at its
// place in a cascade (0, 1, 2 …) from the area's top left corner, moved back in where the cascade
// would leave the area.
inline void placeInsideScreen(QWidget& window, QSize preferred, int cascade)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window.resize(preferred);
        return;
    }
    const QRect area = screen->availableGeometry();
    // the window manager's frame is not known before the window shows: room for a usual one
    const QMargins frame(8, 32, 8, 8);
    const QSize size = preferred.boundedTo(area.marginsRemoved(frame).size());
    window.resize(size);
    const int step = 30 * (cascade % 8);
    // move() places the frame's top left corner
    window.move(std::min(area.left() + step, area.right() + 1 - size.width() - frame.left() - frame.right()),
                std::min(area.top() + step, area.bottom() + 1 - size.height() - frame.top() - frame.bottom()));
}

} // namespace office::windows
