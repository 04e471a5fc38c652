#pragma once
// Brings another program's open dialog to the front: the office does so when the user clicks one
// of its windows while a program's command waits on its message box or input box.

#include <sys/types.h>

namespace platform {

// Raises and activates the top-level window `window` (a native window id of this process) as the
// desktop's pager does, which a window manager grants also while another program has the focus.
// Does nothing off X11.
void bringToFront(unsigned long window);

// Raises and activates the modal window (a dialog or box shown modally) of that process on this X
// display; false when it has none, or off X11.
bool raiseModalWindowOf(pid_t pid);

} // namespace platform
