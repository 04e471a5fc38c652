# Sourced by the tests that run real programs on a virtual display.

# Runs the calling script again under an X server of its own (xvfb-run) unless it already runs
# under one; exits 77 (skipped) when a tool is missing.
# Usage: run_on_display SECONDS SCREEN TOOL... -- "$@"
run_on_display() {
  local seconds=$1 screen=$2 tool
  shift 2
  local tools=(xvfb-run)
  while [ "$1" != "--" ]; do tools+=("$1"); shift; done
  shift
  [ -n "${WZ_ON_DISPLAY:-}" ] && return 0
  for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
  done
  export WZ_ON_DISPLAY=1
  exec timeout "$seconds" xvfb-run -a -s "-screen 0 $screen" "$0" "$@"
}

# A private home and office registry in the folder $work, so the test never meets the user's office.
private_session() {
  work=$(mktemp -d)
  export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb
  mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# The processes called NAME that are ours: the office and 范稿 run detached, so they are found by
# our registry folder in their environment.
ours() {
  local pid
  for pid in $(pgrep -x "$1"); do
    grep -qz "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" "/proc/$pid/environ" 2>/dev/null && echo "$pid"
  done
}

# Starts openbox and waits (up to 10 s) until it has announced itself on the root window, so that
# the first window a test opens is already framed; its process id in $wm.
start_window_manager() {
  openbox >/dev/null 2>&1 &
  wm=$!
  local _
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "FAILED: the window manager did not start"
  exit 1
}

# The tests that click the main program's window use these, with their own waitFor and fail.
# Raises WINDOW and points at X,Y of it until it is the window under the pointer: without a window
# manager nothing keeps the main window above the office's windows.
# Usage: point_at WINDOW X Y
point_at() {
  xdotool windowraise "$1" mousemove --window "$1" "$2" "$3"
  waitFor sh -c '[ "$(xdotool getmouselocation --shell | sed -n "s/^WINDOW=//p")" = "$0" ] ||
                 { xdotool windowraise "$0"; exit 1; }' "$1" || fail "window $1 stays under another"
}

# Whether process PID shows a pop-up menu: a window no window manager handles, and not a tooltip.
menu_shown() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$1"); do
    xwininfo -id "$id" -all | grep -q "Override Redirect State: yes" || continue
    xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP || return 0
  done
  return 1
}

# Right-clicks X,Y of WINDOW of process PID and waits until its pop-up menu shows, open for keys.
# Usage: open_menu PID WINDOW X Y
open_menu() {
  point_at "$2" "$3" "$4"
  xdotool click 3
  waitFor menu_shown "$1" || fail "no pop-up menu"
}

# Fails, saying why, unless every window of process PID takes the screen's default colormap (the
# root window's) and at least MIN windows were found: a window with a colormap of its own is
# captured black where it lies over another window of the program.
# Usage: screen_colormap_only PID MIN
screen_colormap_only() {
  local root seen=0 id map
  root=$(xwininfo -root | sed -n 's/^ *Colormap: \([^ ]*\).*/\1/p')
  for id in $(xdotool search --pid "$1" 2>/dev/null); do
    map=$(xwininfo -id "$id" 2>/dev/null | sed -n 's/^ *Colormap: \([^ ]*\).*/\1/p')
    [ -n "$map" ] || continue # gone meanwhile
    [ "$map" = "$root" ] || { echo "window $id has the colormap $map, not the screen's $root"; return 1; }
    seen=$((seen + 1))
  done
  [ "$seen" -ge "$2" ] || { echo "only $seen windows of process $1 found"; return 1; }
}

# For a test that runs the main program ($main) under a window manager ($wm): both and our offices
# end when the test exits, and the private session goes with them. Also the helpers every such test
# uses: fail with a message, and wait up to 20 s for a command to succeed.
end_programs_on_exit() {
  main="" wm=""
  trap '[ -n "$main" ] && kill "$main" 2>/dev/null
        [ -n "$wm" ] && kill "$wm" 2>/dev/null
        for pid in $(ours weizhou-office); do kill "$pid"; done
        rm -rf "$work"' EXIT
}
fail() { echo "FAILED: $*"; exit 1; }
waitFor() { for _ in $(seq 100); do "$@" >/dev/null 2>&1 && return 0; sleep 0.2; done; return 1; }
