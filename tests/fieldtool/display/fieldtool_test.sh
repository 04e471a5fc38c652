#!/usr/bin/env bash
# 范稿 on a virtual display, started from the program folder as the main program starts it (detached,
# no arguments, another working folder): with no office it says so and ends without its dialog;
# beside an office with a project and a document it shows "定义范稿", inserts a field with Alt+Y and
# ends at its close box. With WZ_SCREENSHOT_DIR set, pictures of the message and the dialog are saved
# there (xwd).
# Usage: fieldtool_test.sh BIN_FOLDER DRIVER; exit 77 (skipped) without xvfb-run/xdotool.
set -u
bin=$1 driver=$2
source "$(dirname "$0")/../../support/display_session.sh"
run_on_display 220 1024x768x24 xdotool xwininfo xwd -- "$@"
private_session
tool=""
cleanup() {
  [ -n "$tool" ] && kill "$tool" 2>/dev/null
  for pid in $(ours weizhou-office); do kill "$pid"; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; [ -f "$work/tool.log" ] && cat "$work/tool.log"; exit 1; }
# waits up to 60 s for a command to succeed (a loaded machine runs two processes' calls slowly)
waitFor() { for _ in $(seq 300); do "$@" >/dev/null 2>&1 && return 0; sleep 0.2; done; return 1; }
startTool() {
  (cd / && "$driver" launch "$bin") >"$work/tool.log" 2>&1 || fail "not started"
  for _ in $(seq 100); do
    tool=$(ours 范稿)
    [ -n "$tool" ] && return 0
    sleep 0.2
  done
  fail "no process of the tool"
}

# No office: the start-up message, no dialog, and the tool ends once it is answered.
startTool
waitFor xdotool search --name "^提示$" || fail "no message without an office"
xdotool search --name "^定义范稿$" >/dev/null && fail "the dialog was shown without an office"
box=$(xdotool search --name "^提示$" | tail -1)
screen_colormap_only "$tool" 1 || fail "a window of the tool has a colormap of its own"
if [ -n "${WZ_SCREENSHOT_DIR:-}" ]; then
  mkdir -p "$WZ_SCREENSHOT_DIR"
  sleep 0.5
  xwd -id "$box" -out "$WZ_SCREENSHOT_DIR/fieldtool_no_office.xwd"
fi
xdotool windowfocus "$box" 2>/dev/null
sleep 0.3
xdotool key Return
waitFor sh -c "! kill -0 $tool" || fail "the tool did not end after the message"
[ -z "$(ours weizhou-office)" ] || fail "the tool started an office"
tool=""

# Beside an office with a project and a document.
[ "$("$driver" start "$bin")" = ready ] || fail "no office set up: $("$driver" start "$bin")"
before=$("$driver" last-field)
before=${before%% *}
startTool
waitFor xdotool search --name "^定义范稿$" || fail "no dialog"
window=$(xdotool search --name "^定义范稿$" | head -1)
sleep 0.5
geometry=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$geometry" = 378x148 ] || fail "client area $geometry"
# the dialog, and the message box of the start before, take the screen's colormap
screen_colormap_only "$tool" 1 || fail "a window of the tool has a colormap of its own"
[ -n "${WZ_SCREENSHOT_DIR:-}" ] && xwd -id "$window" -out "$WZ_SCREENSHOT_DIR/fieldtool.xwd"
xdotool windowraise "$window"
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sleep 0.3
xdotool key alt+y
waitFor sh -c '[ "$("$0" last-field)" = "$1 TITLE 【流动资产合计账面原值】" ]' "$driver" $((before + 1)) ||
  fail "Alt+Y inserted no field: $("$driver" last-field)"
kill -0 "$tool" || fail "the tool ended after inserting"

"$driver" close "$window" >/dev/null
waitFor sh -c "! kill -0 $tool" || fail "the tool did not end at its close box"
tool=""
echo "passed"
