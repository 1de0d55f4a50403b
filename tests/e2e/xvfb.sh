# Shared by the end-to-end scripts: a private X server for the program under test.
# Sourced; defines start_xvfb, start_wm, wait_window and stop_all.
set -euo pipefail

start_xvfb() {
  # The server picks a free display itself and writes its number, so parallel runs never
  # race for the same one. -noreset: by default the server resets when its last client
  # leaves, and a program started during the reset cannot connect.
  local numfile
  numfile=$(mktemp)
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 100); do
    if [ -s "$numfile" ]; then
      export DISPLAY=":$(tr -d '[:space:]' <"$numfile")"
      rm -f "$numfile"
      xdpyinfo >/dev/null 2>&1 && return 0
    fi
    sleep 0.05
  done
  rm -f "$numfile"
  echo "no X display could be started" >&2
  return 1
}

# A window manager, so that the program's windows get the keyboard focus as on a desktop.
start_wm() {
  openbox --sm-disable >/dev/null 2>&1 &
  WM_PID=$!
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  echo "the window manager did not start" >&2
  return 1
}

# wait_window NAME-REGEX [SECONDS]: prints the window id once a visible window matches.
wait_window() {
  local name=$1 limit=${2:-20} id
  for _ in $(seq 1 $((limit * 10))); do
    id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  echo "window '$name' did not appear within ${limit}s" >&2
  return 1
}

stop_all() {
  [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
}
