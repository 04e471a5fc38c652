#pragma once
// The main window's pop-up menu tree and toolbar as data, and their dispatch through the command
// table. The window (Qt) builds its menu and buttons from these tables and calls runMenuItem /
// runToolbarButton; nothing here knows the window.

#include "shell/commands.h"

#include <span>
#include <string_view>

namespace shell {

struct MenuItem
{
    int level = 0;             // 0: the top of the pop-up menu, 1: its submenus, …
    std::string_view caption;  // "-" for a separator
    std::string_view command;  // empty for a submenu title or a separator
    std::string_view shortcut; // the shortcut text shown beside the caption ("Ctrl+E")
    bool visibleFirst = false; // the spreadsheet application is made visible before the command
    bool attachFirst = false;  // ExcelApp is attached again first (a failure ends the item)

    bool separator() const { return caption == "-"; }
    // A submenu title: the next item of the table is one level deeper.
};

// The whole pop-up menu, in display order.
std::span<const MenuItem> menuItems();
// True when the item at index i of menuItems() opens a submenu.
bool opensSubmenu(std::size_t i);

struct ToolbarButton
{
    std::string_view key; // empty for a separator
    std::string_view tooltip;
    std::string_view command; // empty for zhuyaogongneng, which pops up the menu
    bool visibleFirst = false;
    bool separator() const { return key.empty(); }
};

// The toolbar, left to right.
std::span<const ToolbarButton> toolbarButtons();
inline constexpr std::string_view kMainMenuButton = "zhuyaogongneng";

// The shell's own commands, registered by the program.
inline constexpr std::string_view kCloseToolbarWindow = "CloseToolbarWindow";
inline constexpr std::string_view kShowAbout = "ShowAbout";
inline constexpr std::string_view kOpenReportTemplateTool = "OpenReportTemplateTool";

// A menu item: the first failure, from the re-attachment on, ends it silently. Separators, submenu
// titles and commands nobody registered do nothing.
CommandRun runMenuItem(const MenuItem& item, const CommandTable& table, Context& cx);

// A toolbar button by key (compared case-sensitively): each step that fails is skipped. A key
// without a command (zhuyaogongneng, an unknown key) runs nothing; the window pops the menu up
// itself for zhuyaogongneng.
CommandRun runToolbarButton(std::string_view key, const CommandTable& table, Context& cx);

// The exit prompt for any request to close the main window: true when the user confirmed, after
// which ExcelApp has been released (the application and its workbooks stay open).
bool confirmExit(Context& cx);

} // namespace shell
