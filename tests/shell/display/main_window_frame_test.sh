#!/usr/bin/env bash
# The main window with a window manager that gets round to it late (held back half a second after
# the window appears, as on a busy machine): once framed, the whole frame, title bar included, lies
# inside the screen at its top right corner, and maximized windows leave room for it. A second
# start of the program puts its window beside the first one's, not exactly over it.
# Usage: main_window_frame_test.sh BIN_FOLDER; exit 77 (skipped) without the tools.
set -u
bin=$1
source "$(dirname "$0")/../../support/display_session.sh"
run_on_display 120 1600x1000x24 xdotool xprop xwininfo openbox -- "$@"
private_session
first="" second="" wm=""
cleanup() {
  [ -n "$wm" ] && kill -CONT "$wm" 2>/dev/null && kill "$wm" 2>/dev/null
  for pid in $first $second; do kill "$pid" 2>/dev/null; done
  for pid in $(ours weizhou-office); do kill "$pid"; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; exit 1; }
waitFor() { for _ in $(seq 100); do "$@" >/dev/null 2>&1 && return 0; sleep 0.2; done; return 1; }
title="苇舟资产评估系统 Ver 4.0"

# The frame of a window once the window manager has framed it: "x y width height", nothing before.
frameOf() {
  local borders geometry
  borders=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
  [ -n "$borders" ] || return 1
  geometry=$(xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
                                     /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
  echo "$geometry $borders" | awk -F'[ ,]' '{print $1 - $5, $2 - $7, $3 + $5 + $6, $4 + $7 + $8}'
}
# framed, inside the screen and at its right edge
framedAtTopRight() {
  local f
  f=$(frameOf "$1") || return 1
  set -- $f
  [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + $3)) -eq 1600 ] && [ $(($2 + $4)) -le 1000 ]
}
windowOf() {
  for w in $(xdotool search --name "^$title\$"); do
    [ "$(xprop -id "$w" _NET_WM_PID | sed 's/.*= //')" = "$1" ] && echo "$w" && return 0
  done
  return 1
}

start_window_manager

kill -STOP "$wm"
"$bin/weizhoupinggu" >"$work/first.log" 2>&1 &
first=$!
waitFor windowOf "$first" || { kill -CONT "$wm"; cat "$work/first.log"; fail "no main window"; }
sleep 0.5 # the window manager held back
kill -CONT "$wm"
window=$(windowOf "$first")
waitFor framedAtTopRight "$window" || fail "the frame is at $(frameOf "$window" || echo '(not framed)')"
one=$(frameOf "$window")
# maximized windows fill the screen below it: the window kept on top hides none of their title bars
workareaBelow() {
  local top
  top=$(xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | cut -d, -f2 | tr -d ' ')
  set -- $one
  [ -n "$top" ] && [ "$top" -ge $(($2 + $4)) ]
}
waitFor workareaBelow || fail "maximized windows reach up to $(xprop -root _NET_WORKAREA), over the frame at $one"

"$bin/weizhoupinggu" >"$work/second.log" 2>&1 &
second=$!
waitFor windowOf "$second" || fail "no second main window"
other=$(windowOf "$second")
beside() {
  local f
  f=$(frameOf "$other") || return 1
  [ "$f" != "$one" ] || return 1
  set -- $f
  [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + $3)) -le 1600 ] && [ $(($2 + $4)) -le 1000 ]
}
waitFor beside || fail "the second window's frame is at $(frameOf "$other" || echo '(not framed)'), the first's at $one"
[ "$(frameOf "$window")" = "$one" ] || fail "the first window moved to $(frameOf "$window")"
echo "passed"
