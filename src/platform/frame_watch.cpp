#include "platform/frame_watch.h"

#include "platform/session.h"
#include "platform/x11_windows.h"

#include <string>

#ifdef WZ_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#endif

namespace platform {

namespace {

class NoFrameWatch : public FrameWatch
{
  public:
    int fd() const override { return -1; }
    std::optional<FrameExtents> takeNewFrame() override { return std::nullopt; }
    void moveFrameTo(int, int) override {}
    void reserveTopDownTo(const ScreenRect&) override {}
    std::vector<ScreenRect> othersTitled(std::string_view) const override { return {}; }
};

#ifdef WZ_HAVE_X11

using x11::property;

std::optional<FrameExtents> extentsOf(Display* display, Window window)
{
    const auto v = property(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (v.size() < 4) return std::nullopt;
    return FrameExtents{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                        static_cast<int>(v[3])};
}

std::string titleOf(Display* display, Window window)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &actualType, &format, &count, &after,
                           &data) == Success &&
        data && format == 8)
        title.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return title;
}

class X11FrameWatch : public FrameWatch
{
  public:
    X11FrameWatch(Display* display, Window window)
        : display_(display), window_(window), extents_(XInternAtom(display, "_NET_FRAME_EXTENTS", False))
    {
        const x11::IgnoredErrors ignored;
        XSelectInput(display_, window_, PropertyChangeMask | StructureNotifyMask);
        XSync(display_, False);
    }
    ~X11FrameWatch() override { XCloseDisplay(display_); }

    int fd() const override { return ConnectionNumber(display_); }

    std::optional<FrameExtents> takeNewFrame() override
    {
        bool changed = false;
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == ReparentNotify && event.xreparent.window == window_) changed = true;
            if (event.type == PropertyNotify && event.xproperty.atom == extents_) changed = true;
        }
        if (!changed) return std::nullopt;
        const x11::IgnoredErrors ignored; // the window may be gone meanwhile
        return extentsOf(display_, window_);
    }

    void moveFrameTo(int x, int y) override
    {
        // _NET_MOVERESIZE_WINDOW with north-west gravity: the coordinates are the frame's corner,
        // from a normal application (source 1), only x and y given.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window_;
        event.xclient.message_type = XInternAtom(display_, "_NET_MOVERESIZE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = NorthWestGravity | (1L << 8) | (1L << 9) | (1L << 12);
        event.xclient.data.l[1] = x;
        event.xclient.data.l[2] = y;
        XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        XFlush(display_);
    }

    void reserveTopDownTo(const ScreenRect& frame) override
    {
        const long bottom = frame.y + frame.height;
        // left, right, top, bottom, then the start and end of each along its edge
        const long partial[12] = {0, 0, bottom, 0, 0, 0, 0, 0, frame.x, frame.x + frame.width - 1, 0, 0};
        const long whole[4] = {0, 0, bottom, 0};
        XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(partial), 12);
        XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(whole), 4);
        XFlush(display_);
    }

    std::vector<ScreenRect> othersTitled(std::string_view title) const override
    {
        const x11::IgnoredErrors ignored; // another program's window may go while it is looked at
        const Window root = DefaultRootWindow(display_);
        std::vector<unsigned long> windows = property(display_, root, "_NET_CLIENT_LIST", XA_WINDOW);
        if (windows.empty()) { // no window manager: the top-level windows themselves
            Window rootReturn = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (XQueryTree(display_, root, &rootReturn, &parent, &children, &count) && children)
                windows.assign(children, children + count);
            if (children) XFree(children);
        }
        std::vector<ScreenRect> out;
        for (const Window w : windows) {
            if (w == window_ || titleOf(display_, w) != title) continue;
            XWindowAttributes a;
            if (!XGetWindowAttributes(display_, w, &a) || a.map_state != IsViewable) continue;
            int x = 0, y = 0;
            Window child = 0;
            if (!XTranslateCoordinates(display_, w, root, 0, 0, &x, &y, &child)) continue;
            const FrameExtents f = extentsOf(display_, w).value_or(FrameExtents{});
            out.push_back({x - f.left, y - f.top, a.width + f.left + f.right, a.height + f.top + f.bottom});
        }
        return out;
    }

  private:
    Display* display_;
    Window window_;
    Atom extents_;
};

#endif

} // namespace

std::unique_ptr<FrameWatch> FrameWatch::of([[maybe_unused]] unsigned long window)
{
#ifdef WZ_HAVE_X11
    if (onX11() && window)
        if (Display* display = XOpenDisplay(nullptr)) return std::make_unique<X11FrameWatch>(display, window);
#endif
    return std::make_unique<NoFrameWatch>();
}

} // namespace platform
