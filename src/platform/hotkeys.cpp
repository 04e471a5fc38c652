#include "platform/hotkeys.h"

#include "platform/session.h"

#ifdef WZ_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#endif

namespace platform {

namespace {

class NoHotkeys : public Hotkeys
{
  public:
    void grab() override {}
    void release() override {}
    int fd() const override { return -1; }
    std::vector<char> takePressed() override { return {}; }
};

#ifdef WZ_HAVE_X11

constexpr struct
{
    KeySym sym;
    char letter;
} kKeys[] = {{XK_d, 'D'}, {XK_e, 'E'}, {XK_r, 'R'}, {XK_b, 'B'}};

// A grab another client holds fails with BadAccess, reported asynchronously: errors are swallowed
// while grabbing and the previous handler is put back.
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

class X11Hotkeys : public Hotkeys
{
  public:
    explicit X11Hotkeys(Display* display) : display_(display), root_(DefaultRootWindow(display))
    {
        XSelectInput(display_, root_, 0);
    }
    ~X11Hotkeys() override
    {
        release();
        XCloseDisplay(display_);
    }

    void grab() override
    {
        forEachGrab([&](KeyCode code, unsigned mods) {
            XGrabKey(display_, code, mods, root_, False, GrabModeAsync, GrabModeAsync);
        });
        grabbed_ = true;
    }
    void release() override
    {
        if (!grabbed_) return;
        forEachGrab([&](KeyCode code, unsigned mods) { XUngrabKey(display_, code, mods, root_); });
        grabbed_ = false;
    }
    int fd() const override { return ConnectionNumber(display_); }

    std::vector<char> takePressed() override
    {
        std::vector<char> pressed;
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == MappingNotify && event.xmapping.request != MappingPointer) {
                // the key codes may have moved: grab them again under the new mapping
                const bool wasGrabbed = grabbed_;
                release();
                XRefreshKeyboardMapping(&event.xmapping);
                if (wasGrabbed) grab();
            } else if (event.type == KeyPress) {
                const KeySym sym =
                    XkbKeycodeToKeysym(display_, static_cast<KeyCode>(event.xkey.keycode), 0, 0);
                for (const auto& k : kKeys)
                    if (k.sym == sym) pressed.push_back(k.letter);
            }
        }
        return pressed;
    }

  private:
    template <class F> void forEachGrab(F&& f)
    {
        const unsigned numLock = numLockMask();
        const unsigned variants[] = {0, LockMask, numLock, LockMask | numLock};
        auto* previous = XSetErrorHandler(ignoreErrors);
        for (const auto& k : kKeys) {
            const KeyCode code = XKeysymToKeycode(display_, k.sym);
            if (code == 0) continue;
            for (unsigned v : variants)
                f(code, ControlMask | v);
        }
        XSync(display_, False);
        XSetErrorHandler(previous);
    }

    unsigned numLockMask()
    {
        unsigned mask = 0;
        XModifierKeymap* map = XGetModifierMapping(display_);
        const KeyCode numLock = XKeysymToKeycode(display_, XK_Num_Lock);
        for (int m = 0; map && numLock && m < 8; ++m)
            for (int k = 0; k < map->max_keypermod; ++k)
                if (map->modifiermap[m * map->max_keypermod + k] == numLock) mask = 1u << m;
        if (map) XFreeModifiermap(map);
        return mask ? mask : Mod2Mask;
    }

    Display* display_;
    Window root_;
    bool grabbed_ = false;
};

#endif

} // namespace

std::unique_ptr<Hotkeys> Hotkeys::none()
{
    return std::make_unique<NoHotkeys>();
}

std::unique_ptr<Hotkeys> Hotkeys::forThisSession()
{
#ifdef WZ_HAVE_X11
    if (onX11())
        if (Display* display = XOpenDisplay(nullptr)) return std::make_unique<X11Hotkeys>(display);
#endif
    return none();
}

} // namespace platform
