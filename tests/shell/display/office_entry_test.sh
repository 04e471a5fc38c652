#!/usr/bin/env bash
# The office's desktop entry (weizhou-office started by the user) while the office that the main
# program started runs: no second office stays, and a window of the running one comes to the
# front; once the user has closed every office window with the close box, the entry brings one back
# with an empty workbook, from which 文件 > 退出 reaches the office.
# Usage: office_entry_test.sh BIN_FOLDER OFFICE_DRIVER; exit 77 (skipped) without the tools.
set -u
bin=$1 driver=$2
source "$(dirname "$0")/../../support/display_session.sh"
run_on_display 120 1280x900x24 xdotool xprop xwininfo openbox -- "$@"
private_session
end_programs_on_exit
officeWindows() { xdotool search --onlyvisible --name "^Book[0-9]"; }
viewable() { xwininfo -id "$1" | grep -q "Map State: IsViewable"; }
# the entry, as the desktop's menu starts it: it has to end by itself, at once
entry() {
  timeout 20 "$bin/weizhou-office" >>"$work/entry.log" 2>&1 || fail "the entry did not end well: $(cat "$work/entry.log")"
  [ "$(ours weizhou-office | wc -l)" = 1 ] || fail "a second office runs"
}

start_window_manager
"$bin/weizhoupinggu" >"$work/main.log" 2>&1 &
main=$!
waitFor sh -c '[ "$("$0" workbooks)" = 1 ]' "$driver" || fail "no office with one workbook"
waitFor officeWindows || fail "no workbook window"
book=$(officeWindows | head -1)

# the workbook window put out of sight (minimized): the entry brings it back, in front
xdotool windowminimize --sync "$book"
entry
waitFor sh -c '[ "$(xdotool getactivewindow)" = "$0" ]' "$book" || fail "the workbook did not come forward"
viewable "$book" || fail "the workbook window stays minimized"
[ "$("$driver" workbooks)" = 1 ] || fail "the entry opened another workbook beside the one shown"

# every window closed with the close box: the office runs on for the program, out of sight
xdotool windowactivate --sync "$book" key alt+F4
waitFor sh -c '! xdotool search --onlyvisible --name "^Book[0-9]"' || fail "the workbook window stays"
[ "$(ours weizhou-office | wc -l)" = 1 ] || fail "the office ended under the program"
entry
waitFor officeWindows || fail "the entry brought no window back"
again=$(officeWindows | head -1)
waitFor sh -c '[ "$(xdotool getactivewindow)" = "$0" ]' "$again" || fail "the new window is not in front"
[ "$("$driver" workbooks)" = 1 ] || fail "not one empty workbook: $("$driver" workbooks)"

# 文件 > 退出 of that window ends the office (nothing unsaved: no question)
menus() { xdotool search --onlyvisible --class weizhou-office | wc -l; }
shown=$(menus)
xdotool key alt+f
waitFor sh -c '[ "$(xdotool search --onlyvisible --class weizhou-office | wc -l)" -gt "$0" ]' "$shown" || fail "no 文件 menu"
xdotool key Up Return
officeGone() { [ -z "$(ours weizhou-office)" ]; }
waitFor officeGone || fail "文件 > 退出 did not end the office"
echo "passed"
