#pragma once
// What the three programs give Qt when they start it, before their first window.

class QGuiApplication;

namespace app {

// Every window the program makes from now on takes the screen's default colormap where it is drawn
// in the screen's own visual (platform::useScreenColormap). Qt gives its windows a colormap of
// their own, and xwd, the screen capture of the display tests and of many a user's report, reads
// such a window through the lowest window of that colormap whose rectangle holds it (a menu, a
// message box, a workbook window over a maximized one), whose covered part the X server gives as
// black: on the screen itself the window was drawn, on the capture it was a black rectangle.
void prepareWindows(QGuiApplication& application);

// Sends the program's pending requests of its windows (a raise) to the X server now: the office
// raises a window for a program's call before it answers, ahead of what the program shows next.
void sendWindowRequests(QGuiApplication& application);

} // namespace app
