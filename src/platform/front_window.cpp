#include "platform/front_window.h"

#include <cstdlib>
#include <vector>

#include "platform/x11_windows.h"

#ifdef WZ_HAVE_X11
#include <X11/Xatom.h>
#endif

namespace platform {

#ifdef WZ_HAVE_X11

namespace {

using x11::property;

bool isModalOf(Display* display, Window w, pid_t pid)
{
    const auto owner = property(display, w, "_NET_WM_PID", XA_CARDINAL);
    if (owner.empty() || static_cast<pid_t>(owner.front()) != pid) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, w, &attributes) || attributes.map_state != IsViewable) return false;
    const Atom modal = XInternAtom(display, "_NET_WM_STATE_MODAL", False);
    for (unsigned long state : property(display, w, "_NET_WM_STATE", XA_ATOM))
        if (state == modal) return true;
    return false;
}

// Asks the window manager to raise and activate `w`, as a pager would (source 2).
void activate(Display* display, Window w)
{
    XRaiseWindow(display, w);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
}

} // namespace

void bringToFront(unsigned long window)
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name || !window) return;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    {
        const x11::IgnoredErrors ignored; // the window may be gone already
        activate(display, window);
        XSync(display, False);
    }
    XCloseDisplay(display);
}

bool raiseModalWindowOf(pid_t pid)
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const x11::IgnoredErrors ignored; // another program's window may go while it is looked at
    const Window root = DefaultRootWindow(display);
    // the window manager's list of client windows, top-most last; without one, the top-level
    // windows themselves
    std::vector<unsigned long> windows = property(display, root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    if (windows.empty()) {
        Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) && children)
            windows.assign(children, children + count);
        if (children) XFree(children);
    }
    bool raised = false;
    for (auto it = windows.rbegin(); it != windows.rend() && !raised; ++it) {
        const Window w = *it;
        if (!isModalOf(display, w, pid)) continue;
        activate(display, w);
        raised = true;
    }
    XCloseDisplay(display);
    return raised;
}

#else

void bringToFront(unsigned long) {}

bool raiseModalWindowOf(pid_t)
{
    return false;
}

#endif

} // namespace platform
