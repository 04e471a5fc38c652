#include "platform/window_state.h"

#include "platform/session.h"

#ifdef WZ_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>
#endif

namespace platform {

#ifdef WZ_HAVE_X11
namespace {

// A window that is gone meanwhile must not end the program through Xlib's default handler.
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace
#endif

void keepOutOfTaskbar([[maybe_unused]] unsigned long window)
{
#ifdef WZ_HAVE_X11
    if (!onX11() || !window) return;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    const auto previous = XSetErrorHandler(ignoreErrors);
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom skip = XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False);
    // An unmapped window's states are its property, which the toolkit merges with its own when it
    // maps the window; keep what is there.
    std::vector<Atom> states;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, state, 0, 1024, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (type == XA_ATOM && format == 32) {
            const auto* atoms = reinterpret_cast<const Atom*>(data);
            states.assign(atoms, atoms + count);
        }
        XFree(data);
    }
    if (std::find(states.begin(), states.end(), skip) == states.end()) states.push_back(skip);
    XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
#endif
}

} // namespace platform
