#pragma once
// The window manager's frame around one of the program's top-level windows: when it arrives (the
// manager reparents the window into it and announces its borders, _NET_FRAME_EXTENTS), how wide
// its borders are, and moving the window by its frame. Watched through a display connection of its
// own, as the hotkeys are, so that the toolkit's events stay the toolkit's and the news comes
// whenever the manager gets round to the window, late or early. Off X11 nothing is watched.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

struct FrameExtents
{
    int left = 0, right = 0, top = 0, bottom = 0;
};

// A rectangle of the screen, in pixels.
struct ScreenRect
{
    int x = 0, y = 0, width = 0, height = 0;
};

class FrameWatch
{
  public:
    virtual ~FrameWatch() = default;
    // A descriptor that becomes readable when the frame may have changed; -1 for none.
    virtual int fd() const = 0;
    // Reads what arrived since the last call: the borders of the frame when the window was framed,
    // framed anew or its borders changed; nothing otherwise (nor before the manager tells them).
    virtual std::optional<FrameExtents> takeNewFrame() = 0;
    // Asks the window manager to put the frame's top left corner at (x, y).
    virtual void moveFrameTo(int x, int y) = 0;
    // Keeps the top of the screen, down to the bottom of `frame`, out of the area that maximized
    // windows fill (_NET_WM_STRUT_PARTIAL across the frame's width): a window kept above the
    // others would hide their title bars' buttons.
    virtual void reserveTopDownTo(const ScreenRect& frame) = 0;
    // The frames (or, unframed, the windows) of the display's other top-level windows titled
    // `title`.
    virtual std::vector<ScreenRect> othersTitled(std::string_view title) const = 0;

    // Watches the native window `window` (created, not necessarily shown); the null watch off X11.
    static std::unique_ptr<FrameWatch> of(unsigned long window);
};

} // namespace platform
