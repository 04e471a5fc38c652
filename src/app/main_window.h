#pragma once
// The main window: a small tool window above every other window, with the toolbar; releasing any
// mouse button over it pops the whole menu up. Every click runs its command through the command
// table; closing it, however asked, runs the exit prompt.

#include "shell/commands.h"

#include <QWidget>

#include <functional>

class QMenu;

class MainWindow : public QWidget
{
  public:
    MainWindow(const shell::CommandTable& table, shell::Context& cx);

    // Runs a hotkey's command unless a command (or a box it shows) is running: such a key is lost.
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
    void buildMenu();
    void buildToolbar();

    const shell::CommandTable& table_;
    shell::Context& cx_;
    QMenu* menu_ = nullptr;
    bool busy_ = false;
    bool exiting_ = false;
    std::function<void()> onExit_;
};
