#pragma once
// Window-manager states of the program's own top-level windows.

namespace platform {

// Marks the X11 window `window` (a native window id), before it is first shown, to stay out of the
// taskbar (_NET_WM_STATE_SKIP_TASKBAR). The states already set on it are kept. Does nothing outside
// an X11 session.
void keepOutOfTaskbar(unsigned long window);

} // namespace platform
