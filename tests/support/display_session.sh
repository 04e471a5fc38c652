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
