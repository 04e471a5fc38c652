#!/usr/bin/env bash
# The main program on a virtual display: it starts beside the office, its window stays on top,
# Ctrl+E pressed anywhere inserts a row at the cursor of the active workbook unless a command or a
# box of the program holds the screen, and the four hotkeys are free again once the user has
# confirmed the exit.
# Usage: main_window_test.sh BIN_FOLDER OFFICE_DRIVER; exit 77 (skipped) without xvfb-run/xdotool.
set -u
bin=$1 driver=$2
source "$(dirname "$0")/../../support/display_session.sh"
run_on_display 180 1024x768x24 xdotool xprop xwininfo -- "$@"
private_session
main=""
cleanup() {
  [ -n "$main" ] && kill "$main" 2>/dev/null
  for pid in $(ours weizhou-office); do kill "$pid"; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; exit 1; }
# waits up to 20 s for a command to succeed; a value to wait for is read again on each try
# (sh -c), not once before the first
waitFor() { for _ in $(seq 100); do "$@" >/dev/null 2>&1 && return 0; sleep 0.2; done; return 1; }
# The main window's pop-up menu, open for keys.
openMenu() { open_menu "$main" "$window" 200 15; }

"$bin/weizhoupinggu" >"$work/main.log" 2>&1 &
main=$!
title="苇舟资产评估系统 Ver 4.0"
waitFor xdotool search --name "$title" || { cat "$work/main.log"; fail "no main window"; }
window=$(xdotool search --name "$title" | head -1)

# started beside the office, which holds one empty workbook
waitFor sh -c '[ "$("$0" workbooks)" = 1 ]' "$driver" || fail "the office has no single new workbook: $("$driver" workbooks)"
# a tool window asked to stay above the others and out of the taskbar
xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "not kept on top: $(xprop -id "$window" _NET_WM_STATE)"
xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "in the taskbar: $(xprop -id "$window" _NET_WM_STATE)"
geometry=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$geometry" = 256x30 ] || fail "client area $geometry"
# at the top right of the screen, away from the middle where dialogs open
place=$(xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x "," y}')
[ "$place" = 768,0 ] || fail "the main window is at $place, not at the top right"
[ "$("$driver" keys)" = "taken taken taken taken " ] || fail "hotkeys not held: $("$driver" keys)"

[ "$("$driver" project "$bin/评估项目表.xlt")" = ready ] || fail "no project workbook: $("$driver" project "$bin/评估项目表.xlt")"
[ "$("$driver" value B20)" = 车床 ] || fail "B20 not typed"

# A hotkey pressed while a command runs, or while a box of the program is open, is lost: neither
# then nor once the command or the box has gone does it insert a row at the cursor (C20, where
# the row of 车床 would move down to B21). A key the program wrongly kept would be handled before
# the clicks that follow it, so each check comes after the program has answered a later click.
untouched() { [ "$("$driver" value B21)" != 车床 ] || fail "$1"; }
# 增加页数, the toolbar's third button, adding 300 pages: it runs for seconds
pages=$("$driver" value B1 | tr -dc 0-9)
rows=$("$driver" rows)
final="共 $((pages + 300)) 页"
point_at "$window" 56 15
xdotool click 1
waitFor xdotool search --name "^增加页数$" || fail "no page count asked"
xdotool type 300
xdotool key Return
# pressed once the command is seen under way (its pages arriving) and before its end is reported
waitFor sh -c '[ "$("$0" rows)" -gt "$1" ]' "$driver" "$rows" || fail "增加页数 added no page"
xdotool key ctrl+e
# the command's end reported only after the key went in: it was pressed during the command
[ "$("$driver" status)" != "$final" ] || fail "增加页数 ended before the hotkey could be pressed during it"
waitFor sh -c '[ "$("$0" status)" = "$1" ]' "$driver" "$final" || fail "增加页数 did not end: $("$driver" status)"
# the about box's 系统信息 finds no system information here and says so
openMenu
xdotool key Up Up Return
waitFor xdotool search --name "关于 苇舟资产评估系统" || fail "no about box"
untouched "a hotkey pressed during 增加页数 took effect once it had ended"
about=$(xdotool search --name "关于 苇舟资产评估系统" | head -1)
point_at "$about" 284 216
xdotool click 1
waitFor xdotool search --onlyvisible --name "^苇舟评估 Ver 4.0$" || fail "no message from 系统信息"
# the main window, its menus, the about box and its message all take the screen's colormap
screen_colormap_only "$main" 3 || fail "a window of the program has a colormap of its own"
xdotool key ctrl+e
xdotool key Return
waitFor sh -c '! xdotool search --onlyvisible --name "^苇舟评估 Ver 4.0$"' || fail "the message from 系统信息 stayed"
untouched "Ctrl+E beside the about box's message took effect"
xdotool key Escape
waitFor sh -c '! xdotool search --onlyvisible --name "关于 苇舟资产评估系统"' || fail "the about box stayed"

# Ctrl+E with the cursor on a row of a detail table inserts a row there
# (a Ctrl+E kept from above would be handled first, and move 车床 on to B22)
xdotool key ctrl+e
waitFor sh -c '[ "$("$0" value B20)" != 车床 ]' "$driver" || { cat "$work/main.log"; fail "Ctrl+E inserted no row"; }
[ "$("$driver" value B21)" = 车床 ] || fail "a Ctrl+E pressed during the command or beside a box took effect: B21 is $("$driver" value B21)"

# the exit through the menu's last item 退出: No keeps everything, Yes ends the program and frees
# the keys
askExit() {
  openMenu
  xdotool key Up Return
  waitFor xdotool search --name "^退出$" || fail "no exit prompt"
}
askExit
xdotool key Escape
waitFor sh -c '! xdotool search --onlyvisible --name "^退出$"' || fail "the exit prompt stayed after No"
kill -0 "$main" || fail "No ended the program"
[ "$("$driver" keys)" = "taken taken taken taken " ] || fail "No let the hotkeys go"
askExit
xdotool key Return
waitFor sh -c "! kill -0 $main" || fail "the program did not end on Yes"
main=""
[ "$("$driver" keys)" = "free free free free " ] || fail "hotkeys still held: $("$driver" keys)"
[ "$("$driver" workbooks)" = 2 ] || fail "the office lost its workbooks"
echo "passed"
