#pragma once
// The main window: a small tool window above every other window, with the toolbar; releasing any
// mouse button over it pops the whole menu up. Every click runs its command through the command
// table; closing it, however asked, runs the exit prompt.

#include "platform/frame_watch.h"
#include "platform/hotkeys.h"
#include "shell/commands.h"

#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QSocketNotifier;

class MainWindow : public QWidget
{
  public:
    MainWindow(const shell::CommandTable& table, shell::Context& cx);

    // Takes the hotkeys pressed from now on. The keys stay the caller's; it outlives the window.
    void listen(platform::Hotkeys& keys);
    // Runs a hotkey's command unless a command runs or a modal box or dialog of the program is
    // open: such a key is lost.
    void hotkey(char key);
    // Called once the exit is confirmed, before the window closes (the hotkeys are released there).
    void onExit(std::function<void()> f) { onExit_ = std::move(f); }
    bool busy() const { return busy_; }
    QMenu* menu() const { return menu_; }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    template <class F> void runCommand(F&& f);
    // The window goes to the top right corner of the available screen area, where it hides no
    // dialog (those open in the middle): before it shows, and again whenever the window manager
    // frames it, however late, so that the frame, title bar included, lies inside.
    void placeAtTopRight();
    void frameArrived(const platform::FrameExtents& borders);
    void buildMenu();
    void buildToolbar();

    const shell::CommandTable& table_;
    shell::Context& cx_;
    QMenu* menu_ = nullptr;
    platform::Hotkeys* keys_ = nullptr;
    QSocketNotifier* keysReady_ = nullptr;
    std::unique_ptr<platform::FrameWatch> frame_;
    std::optional<QRect> reserved_; // the frame's place, kept out of maximized windows
    bool busy_ = false;
    bool exiting_ = false;
    std::function<void()> onExit_;
};

// Where a frame of `frame` size goes at the top right corner of `area`: below the frames of
// `others` (the main windows of earlier starts) that sit there already, as long as room is left.
QPoint topRightPlace(const QRect& area, const QSize& frame, const std::vector<QRect>& others);
