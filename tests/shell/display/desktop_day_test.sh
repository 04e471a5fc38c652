#!/usr/bin/env bash
# A day's work on the desktop, with a window manager: a project made with 新建 whose 导入数据
# dialog comes up in front of it; an amount typed into a cell and not yet ended with Enter, kept
# when 增加页数 or Ctrl+E of the main program runs; and a report saved on an earlier day, opened in
# the office with 打开 and refreshed there with 刷新报告 (在目前已经打开的报告上进行刷新).
# Usage: desktop_day_test.sh BIN_FOLDER OFFICE_DRIVER; exit 77 (skipped) without the tools.
set -u
bin=$1 driver=$2
source "$(dirname "$0")/../../support/display_session.sh"
run_on_display 240 1280x900x24 xdotool xprop openbox -- "$@"
private_session
end_programs_on_exit
visible() {
  local w
  w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
  [ -n "$w" ] && echo "$w"
}
# the window is active and above `below` in the window manager's stacking order
inFront() {
  local window=$1 below=$2 stacking w seen=""
  [ "$(xdotool getactivewindow)" = "$window" ] || return 1
  stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  for w in $stacking; do
    [ $((w)) = "$below" ] && seen=below
    [ $((w)) = "$window" ] && [ "$seen" = below ] && return 0
  done
  return 1
}
# a pop-up menu of the main window, by the keys that lead to an item
menu() {
  local shown
  shown=$(xdotool search --onlyvisible --class weizhoupinggu | wc -l)
  xdotool mousemove --window "$window" 200 15 click 3
  waitFor sh -c '[ "$(xdotool search --onlyvisible --class weizhoupinggu | wc -l)" -gt "$0" ]' "$shown" ||
    fail "no menu"
  xdotool key "$@"
}

start_window_manager
"$bin/weizhoupinggu" >"$work/main.log" 2>&1 &
main=$!
waitFor xdotool search --name "苇舟资产评估系统 Ver 4.0" || fail "no main window"
window=$(xdotool search --name "苇舟资产评估系统 Ver 4.0" | head -1)
waitFor sh -c '[ "$("$0" workbooks)" = 1 ]' "$driver" || fail "no office"

# 新建 on the toolbar, then 项目 > 导入数据: its dialog in front of the new project's window
xdotool mousemove --window "$window" 12 15 click 1
waitFor visible "^评估项目表1" || fail "no new project"
project=$(visible "^评估项目表1")
menu Down Right Down Down Down Down Return
waitFor visible "^导入数据$" || fail "no 导入数据 dialog"
import=$(visible "^导入数据$")
waitFor inFront "$import" "$project" || fail "导入数据 is behind: $(xdotool getactivewindow getwindowname) is active"
xdotool key alt+F4
waitFor sh -c '[ -z "$(xdotool search --onlyvisible --name "^导入数据$")" ]' || fail "导入数据 stays"

# an amount typed into C20 of 机器设备, without Enter, then 增加页数 (default one page)
[ "$("$driver" project "$bin/评估项目表.xlt")" = ready ] || fail "no project to type into"
book=$(visible "^评估项目表2")
[ -n "$book" ] || fail "no window of the second project"
typeInto() {
  xdotool windowactivate --sync "$book"
  xdotool type --delay 40 "$1"
}
typeInto 555
xdotool mousemove --window "$window" 56 15 click 1
waitFor visible "^增加页数$" || fail "no page count asked"
xdotool key Return
waitFor sh -c '[ -z "$(xdotool search --onlyvisible --name "^增加页数$")" ]' || fail "the page count stays"
waitFor sh -c '[ "$("$0" value C20)" = "Double(555)" ]' "$driver" || fail "the typed 555 was lost: C20 is $("$driver" value C20)"
# again, and Ctrl+E: the row is inserted at the cursor, the typed amount moves down with its row
typeInto 777
xdotool key ctrl+e
waitFor sh -c '[ "$("$0" value B21)" = 车床 ]' "$driver" || fail "Ctrl+E inserted no row"
[ "$("$driver" value C21)" = "Double(777)" ] || fail "the typed 777 was lost: C21 is $("$driver" value C21)"

# a report saved on an earlier day, opened with the workbook window's 打开 (Ctrl+O)
report="$HOME/report-1.docx"  # typed into the dialog: no keys beyond ASCII
[ "$("$driver" report "$bin/BG.dot" "$report")" = saved ] || fail "no report saved"
xdotool windowactivate --sync "$book" key ctrl+o
waitFor visible "^打开" || fail "no open dialog"
xdotool type --delay 20 "$report"
xdotool key Return
waitFor visible "^report-1.docx" || fail "no document window: $(cat "$work/main.log")"
[ "$("$driver" document)" = "$report saved" ] || fail "not the active document: $("$driver" document)"

# 撰写评估报告 > 刷新报告, 在目前已经打开的报告上进行刷新, with the project active
xdotool windowactivate --sync "$book"
menu Down Down Down Down Down Right Return
waitFor visible "^报告刷新向导$" || fail "no refresh wizard"
wizard=$(visible "^报告刷新向导$")
xdotool mousemove --window "$wizard" 40 55 click 1
xdotool mousemove --window "$wizard" 235 95 click 1
waitFor visible "^提示$" || fail "no message at the end of the refresh"
xdotool key Return
[ "$("$driver" document)" = "$report changed" ] || fail "the opened report was not refreshed: $("$driver" document)"
echo "passed"
