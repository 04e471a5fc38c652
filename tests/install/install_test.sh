#!/usr/bin/env bash
# The system as a user installs it: cmake --install into a temporary prefix puts the three programs,
# the program folder, the icons and the desktop entries in place; each entry validates, and its Exec
# line, run from some other folder, starts its program from the installed program folder in the
# user's home folder. The programs find the program folder's files: the main program starts the
# installed office, makes a project workbook from the installed template (项目 > 新建 > 标准项目)
# and opens the installed help file on Ctrl+B; 范稿 opens its installed help file from "?".
# Help viewers are replaced by a script that notes what it was asked to open.
# Usage: install_test.sh BUILD_DIR OFFICE_DRIVER FIELDTOOL_DRIVER; exit 77 (skipped) without
# xvfb-run, xdotool, xprop, xwininfo or desktop-file-validate.
set -u
build=$1 driver=$2 fieldtool=$3
source "$(dirname "$0")/../support/display_session.sh"
run_on_display 220 1600x1000x24 xdotool xprop xwininfo desktop-file-validate -- "$@"
private_session
prefix=$work/prefix folder=$work/prefix/lib/weizhou elsewhere=$work/elsewhere
export XDG_STATE_HOME=$work/state PATH=$work/stubs:$PATH
mkdir -p "$elsewhere" "$work/stubs"
printf '#!/bin/sh\n' >"$work/stubs/xdg-mime"
printf '#!/bin/sh\necho "$1" >>"%s"\n' "$work/opened" >"$work/stubs/xchm"
chmod +x "$work/stubs/"*

cleanup() {
  for name in 范稿 weizhoupinggu weizhou-office; do
    for pid in $(ours "$name"); do kill "$pid"; done
  done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; cat "$work"/*.log 2>/dev/null; exit 1; }
waitFor() { for _ in $(seq 300); do "$@" >/dev/null 2>&1 && return 0; sleep 0.2; done; return 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "cmake --install"
for file in weizhoupinggu 范稿 weizhou-office 评估项目表.xlt BG.dot help_a.chm help.chm wizard_help.xpm; do
  [ -f "$folder/$file" ] || fail "$file is not in the installed program folder"
done
for icon in weizhoupinggu fangao weizhou-office; do
  [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon $icon"
done

# an entry's Exec line as the desktop runs it: one program path, quoted or not, and no arguments
execOf() {
  local entry=$prefix/share/applications/$1
  desktop-file-validate "$entry" >"$work/validate.log" 2>&1 || fail "$1 does not validate: $(cat "$work/validate.log")"
  local exec
  exec=$(sed -n 's/^Exec=//p' "$entry")
  exec=${exec#\"} exec=${exec%\"}
  echo "$exec"
}
# started from another folder; the process found by name once it runs
start() {
  local exec
  exec=$(execOf "$1")
  (cd "$elsewhere" && exec "$exec") >"$work/$2.log" 2>&1 &
  for _ in $(seq 300); do
    pid=$(ours "$2" | head -1)
    [ -n "$pid" ] && return 0
    sleep 0.2
  done
  fail "$1 started no $2"
}
# from the installed program folder, in the home folder
isInstalled() {
  [ "$(readlink "/proc/$1/exe")" = "$folder/$2" ] || fail "$2 runs $(readlink "/proc/$1/exe")"
  [ "$(readlink "/proc/$1/cwd")" = "$HOME" ] || fail "$2 works in $(readlink "/proc/$1/cwd"), not the home folder"
}

# the office alone: a window with an empty workbook, whose visible application keeps the office
# running until the user ends it
start weizhou-office.desktop weizhou-office
isInstalled "$pid" weizhou-office
waitFor xdotool search --onlyvisible --pid "$pid" || fail "the office alone shows no window"
waitFor sh -c '[ "$("$0" workbooks)" = 1 ]' "$driver" || fail "the office alone holds $("$driver" workbooks) workbooks"
# still there once the driver has gone and the start grace (10 s), in which an office nobody keeps
# waits for its first program, has passed
waitFor sh -c '! kill -0 "$0" || [ "$(ps -o etimes= -p "$0")" -ge 12 ]' "$pid"
kill -0 "$pid" || fail "the office alone ended"
kill "$pid"
waitFor sh -c "! kill -0 $pid" || fail "the office did not end"

# the main program, with the office it starts
start weizhoupinggu.desktop weizhoupinggu
isInstalled "$pid" weizhoupinggu
main=$pid
title="苇舟资产评估系统 Ver 4.0"
waitFor xdotool search --name "$title" || fail "no main window"
window=$(xdotool search --name "$title" | head -1)
waitFor sh -c '[ "$("$0" workbooks)" = 1 ]' "$driver" || fail "no office with its first workbook"
isInstalled "$(ours weizhou-office | head -1)" weizhou-office
xdotool key ctrl+b
waitFor grep -qx "$folder/help_a.chm" "$work/opened" || fail "Ctrl+B opened: $(cat "$work/opened" 2>/dev/null)"
# 项目 > 新建 > 标准项目, the first item of the first submenu of the first menu
open_menu "$main" "$window" 200 15
xdotool key Down Right Right Return
waitFor sh -c '[ "$("$0" workbooks)" = 2 ]' "$driver" || fail "no project workbook from the installed template"

# 范稿 beside a project and a document
[ "$("$fieldtool" start "$folder")" = ready ] || fail "no project and document for 范稿"
start fangao.desktop 范稿
isInstalled "$pid" 范稿
waitFor xdotool search --onlyvisible --name "^定义范稿$" || fail "no dialog 定义范稿"
dialog=$(xdotool search --onlyvisible --name "^定义范稿$" | head -1)
# "?" (Command2), with the dialog moved off the office's windows (without a window manager they
# may stay above it); clicked again while nothing was opened, for a dialog not yet drawn
xdotool windowmove "$dialog" 1200 800
for _ in 1 2 3 4 5; do
  xdotool windowraise "$dialog"
  sleep 0.5
  xdotool mousemove --window "$dialog" 211 123 click 1
  for _ in $(seq 15); do grep -qx "$folder/help.chm" "$work/opened" && break 2; sleep 0.2; done
done
grep -qx "$folder/help.chm" "$work/opened" || fail "? opened: $(cat "$work/opened")"
echo "passed"
