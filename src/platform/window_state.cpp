#include "platform/window_state.h"

#include "platform/session.h"

#include "platform/x11_windows.h"

#ifdef WZ_HAVE_X11
#include <X11/Xatom.h>

#include <algorithm>
#endif

namespace platform {

void keepOutOfTaskbar([[maybe_unused]] unsigned long window)
{
#ifdef WZ_HAVE_X11
    if (!onX11() || !window) return;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    {
        const x11::IgnoredErrors ignored;
        const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
        const Atom skip = XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False);
        // An unmapped window's states are its property, which the toolkit merges with its own when
        // it maps the window; keep what is there.
        auto states = x11::property(display, window, "_NET_WM_STATE", XA_ATOM);
        if (std::find(states.begin(), states.end(), skip) == states.end()) states.push_back(skip);
        XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));
        XSync(display, False);
    }
    XCloseDisplay(display);
#endif
}

} // namespace platform
