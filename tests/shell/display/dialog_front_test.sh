#!/usr/bin/env bash
# With a window manager: while a command of the main program waits on its input box, a click on
# the office's workbook window (which takes no input then) brings the box back to the front.
# Usage: dialog_front_test.sh BIN_FOLDER OFFICE_DRIVER; exit 77 (skipped) without the tools.
set -u
bin=$1 driver=$2
source "$(dirname "$0")/../../support/display_session.sh"
run_on_display 120 1280x900x24 xdotool xprop openbox -- "$@"
private_session
end_programs_on_exit
active() { xdotool getactivewindow getwindowname 2>/dev/null; }

start_window_manager
"$bin/weizhoupinggu" >"$work/main.log" 2>&1 &
main=$!
waitFor xdotool search --name "苇舟资产评估系统 Ver 4.0" || fail "no main window"
window=$(xdotool search --name "苇舟资产评估系统 Ver 4.0" | head -1)
waitFor sh -c '[ "$("$0" workbooks)" = 1 ]' "$driver" || fail "no office"
[ "$("$driver" project "$bin/评估项目表.xlt")" = ready ] || fail "no project workbook"
book=$(xdotool search --name "评估项目表1" | head -1)

# 打开 on the toolbar: the office's open dialog, opened for the program's call while the program's
# window has the focus, comes before the workbook window, takes the keys, and belongs to the
# workbook's window (the window manager keeps it above, also when the workbook comes forward late)
xdotool mousemove --window "$window" 34 15 click 1
waitFor xdotool search --onlyvisible --name "^打开" || fail "no open dialog"
dialog=$(xdotool search --onlyvisible --name "^打开" | head -1)
inFront() {
  [ "$(xdotool getactivewindow)" = "$dialog" ] || return 1
  [ $(($(xprop -id "$dialog" WM_TRANSIENT_FOR | sed 's/.*# //'))) = "$book" ] || return 1
  # top-most last in the window manager's stacking list
  local stacking
  stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  local seen="" w
  for w in $stacking; do
    [ $((w)) = "$book" ] && seen=book
    [ $((w)) = "$dialog" ] && [ "$seen" = book ] && return 0
  done
  return 1
}
waitFor inFront || fail "the open dialog is behind: $(active) is active"
xdotool key Escape
waitFor sh -c '! xdotool search --onlyvisible --name "^打开"' || fail "the open dialog stays"

# 增加页数 asks how many pages; meanwhile the user turns to the workbook and clicks into it
xdotool mousemove --window "$window" 56 15 click 1
waitFor xdotool search --name "^增加页数$" || fail "no page count asked"
xdotool windowactivate "$book"
waitFor sh -c '[ "$(xdotool getactivewindow getwindowname)" != 增加页数 ]' || fail "the workbook was not activated"
xdotool mousemove --window "$book" 300 300 click 1
waitFor sh -c '[ "$(xdotool getactivewindow getwindowname)" = 增加页数 ]' || fail "the click left $(active) in front"
xdotool key Escape
waitFor sh -c '! xdotool search --onlyvisible --name "^增加页数$"' || fail "the page count is still asked"
echo "passed"
