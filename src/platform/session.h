#pragma once
// What kind of desktop session the program runs in.

namespace platform {

// Whether the program's windows live on an X11 display (DISPLAY set, Qt on xcb, no Wayland
// session): only then are hotkeys grabbed and window states set through X11.
bool onX11();

} // namespace platform
