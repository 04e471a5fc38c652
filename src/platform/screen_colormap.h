#pragma once
// The colormap of the program's windows on an X11 screen.

struct xcb_connection_t;

namespace platform {

// Gives the X11 window `window`, made on `connection` in the screen's own visual, the screen's
// default colormap instead of a colormap of the toolkit's: screen captures that read a window of
// another colormap apart (xwd) then see it as it is on the screen. Windows of another visual (a
// translucent window's) keep theirs. Does nothing without X11.
void useScreenColormap(xcb_connection_t* connection, unsigned long window);

} // namespace platform
