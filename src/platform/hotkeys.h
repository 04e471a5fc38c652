#pragma once
// Global hotkeys (Ctrl+D, Ctrl+E, Ctrl+R, Ctrl+B) taken from every other program while the main
// program runs. On X11 they are key grabs on the root window, with every NumLock and CapsLock
// variant; a combination another program holds is left to it, quietly. Elsewhere (Wayland,
// offscreen, no display) a backend that grabs nothing: the menu still reaches every command.

#include <memory>
#include <vector>

namespace platform {

class Hotkeys
{
  public:
    virtual ~Hotkeys() = default;
    // Takes the four combinations; those another program holds are skipped.
    virtual void grab() = 0;
    // Gives them back; also done on destruction.
    virtual void release() = 0;
    // A descriptor that becomes readable when keys may have been pressed; -1 for none.
    virtual int fd() const = 0;
    // The letters ('D', 'E', 'R', 'B') pressed since the last call, in order.
    virtual std::vector<char> takePressed() = 0;

    // The backend for this session: X11 when the program runs on an X display, else the null one.
    static std::unique_ptr<Hotkeys> forThisSession();
    static std::unique_ptr<Hotkeys> none();
};

} // namespace platform
