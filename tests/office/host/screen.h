#pragma once
// What a user sees of a window on the test's X display: its rectangle on a capture of the whole
// screen made with xwd (the capture a user or a CI run takes), and the text of a message box.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace hosttest {

// A window's rectangle on the screen, without the window manager's frame.
struct ScreenRect
{
    int x = 0, y = 0, width = 0, height = 0;
};

// The pixels of a capture of the whole screen (xwd -root), as 0xRRGGBB.
class ScreenCapture
{
  public:
    // Captures the screen of the display DISPLAY names; empty when xwd failed.
    static ScreenCapture take()
    {
        ScreenCapture c;
        std::string file;
        if (FILE* f = ::popen("xwd -root -silent 2>/dev/null", "r")) {
            char buf[65536];
            while (std::size_t n = std::fread(buf, 1, sizeof buf, f))
                file.append(buf, n);
            ::pclose(f);
        }
        c.read(file);
        return c;
    }

    bool empty() const { return pixels_.empty(); }

    // How many colours the rectangle holds, and how much of it is black.
    struct Picture
    {
        std::size_t colours = 0;
        double blackShare = 1.0;
        // Something is drawn there: more than one colour, black not the most of it.
        bool isPicture() const { return colours > 1 && blackShare < 0.5; }
    };

    Picture inside(const ScreenRect& r) const
    {
        Picture p;
        std::set<std::uint32_t> colours;
        std::size_t black = 0, all = 0;
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, height_); ++y)
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, width_); ++x) {
                const std::uint32_t pixel = pixels_[static_cast<std::size_t>(y) * width_ + x];
                colours.insert(pixel);
                black += pixel == 0;
                ++all;
            }
        p.colours = colours.size();
        if (all) p.blackShare = static_cast<double>(black) / all;
        return p;
    }

  private:
    static std::uint32_t bigEndian(const std::string& s, std::size_t at)
    {
        auto b = [&](std::size_t i) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i]));
        };
        return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
    }

    // An XWD file: a header of 32-bit big-endian fields, the window's name, the colour table, then
    // the rows of a ZPixmap image.
    void read(const std::string& f)
    {
        if (f.size() < 100) return;
        const std::uint32_t headerSize = bigEndian(f, 0), format = bigEndian(f, 8), width = bigEndian(f, 16),
                            height = bigEndian(f, 20), byteOrder = bigEndian(f, 28),
                            bitsPerPixel = bigEndian(f, 44), bytesPerLine = bigEndian(f, 48),
                            colours = bigEndian(f, 76);
        if (format != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32) || width == 0 || height == 0) return;
        // a screen of several colormaps comes as packed 24-bit pixels in rows of 32-bit ones' length
        const std::uint32_t step = bitsPerPixel / 8;
        const std::size_t start = headerSize + std::size_t{colours} * 12;
        if (bytesPerLine < width * step || f.size() < start + std::size_t{bytesPerLine} * height) return;
        width_ = static_cast<int>(width);
        height_ = static_cast<int>(height);
        pixels_.resize(std::size_t{width} * height);
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x) {
                const std::size_t at = start + std::size_t{y} * bytesPerLine + std::size_t{x} * step;
                auto byte = [&](std::size_t i) {
                    return static_cast<std::uint32_t>(static_cast<unsigned char>(f[at + i]));
                };
                // LSBFirst: blue, green, red (, pad)
                pixels_[std::size_t{y} * width + x] =
                    byteOrder == 0 ? byte(2) << 16 | byte(1) << 8 | byte(0)
                                   : (step == 4 ? byte(1) << 16 | byte(2) << 8 | byte(3)
                                                : byte(0) << 16 | byte(1) << 8 | byte(2));
            }
    }

    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

// While it lives, an X error (a window gone meanwhile) does not end the test through Xlib's
// default handler.
class QuietX
{
  public:
    QuietX() : previous_(XSetErrorHandler([](Display*, XErrorEvent*) { return 0; })) {}
    ~QuietX() { XSetErrorHandler(previous_); }
    QuietX(const QuietX&) = delete;
    QuietX& operator=(const QuietX&) = delete;

  private:
    XErrorHandler previous_;
};

// The window's rectangle on the screen; all zero when it is not (or no longer) shown.
inline ScreenRect rectOf(unsigned long window)
{
    ScreenRect r;
    const QuietX quiet;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return r;
    XWindowAttributes a;
    Window child = 0;
    if (XGetWindowAttributes(d, window, &a) && a.map_state == IsViewable &&
        XTranslateCoordinates(d, window, a.root, 0, 0, &r.x, &r.y, &child)) {
        r.width = a.width;
        r.height = a.height;
    }
    XCloseDisplay(d);
    return r;
}

// Asks the window manager to maximize the window, as its title bar's button does.
inline void maximize(unsigned long window)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1; // add
    e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    e.xclient.data.l[2] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    e.xclient.data.l[3] = 1; // from an application
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XCloseDisplay(d);
}

// The text the clipboard's owner gives (UTF-8); "" when it gives none within five seconds.
inline std::string clipboardText()
{
    Display* d = XOpenDisplay(nullptr);
    if (!d) return {};
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atom into = XInternAtom(d, "WZ_TEST_CLIPBOARD", False);
    XConvertSelection(d, XInternAtom(d, "CLIPBOARD", False), XInternAtom(d, "UTF8_STRING", False), into, w,
                      CurrentTime);
    XFlush(d);
    std::string text;
    XEvent e;
    for (int i = 0; i < 500; ++i) {
        if (XCheckTypedWindowEvent(d, w, SelectionNotify, &e)) {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (e.xselection.property != None &&
                XGetWindowProperty(d, w, into, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count,
                                   &after, &data) == Success &&
                data && format == 8)
                text.assign(reinterpret_cast<const char*>(data), count);
            if (data) XFree(data);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XDestroyWindow(d, w);
    XCloseDisplay(d);
    return text;
}

} // namespace hosttest
