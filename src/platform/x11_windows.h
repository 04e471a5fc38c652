#pragma once
// Small Xlib helpers of the platform folder's own (only where X11 is built in).

#ifdef WZ_HAVE_X11
#include <X11/Xlib.h>

#include <vector>

namespace platform::x11 {

// The values of a window's property of 32-bit items (atoms, windows, cardinals); empty when the
// window has none of that type.
inline std::vector<unsigned long> property(Display* display, Window window, const char* name, Atom type)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type,
                           &actualType, &format, &count, &after, &data) == Success &&
        data && actualType == type && format == 32) {
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        out.assign(items, items + count);
    }
    if (data) XFree(data);
    return out;
}

// While it lives, a window that is gone meanwhile does not end the program through Xlib's default
// error handler.
class IgnoredErrors
{
  public:
    IgnoredErrors() : previous_(XSetErrorHandler(ignore)) {}
    ~IgnoredErrors() { XSetErrorHandler(previous_); }
    IgnoredErrors(const IgnoredErrors&) = delete;
    IgnoredErrors& operator=(const IgnoredErrors&) = delete;

  private:
    static int ignore(Display*, XErrorEvent*) { return 0; }
    XErrorHandler previous_;
};

} // namespace platform::x11
#endif
