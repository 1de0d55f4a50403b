# Shared by the end-to-end scripts: a private X server for the program under test.
# Sourced; defines start_xvfb, start_wm, start_program, wait_window, the main window's
# controls (main_window, click, click_load, click_start, click_answer) and the file dialogs
# (load_through_dialog, save_through_dialog), write_questions and stop_all.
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
  # openbox's own configuration (HOME points away from a user's rc.xml), so the frame is
  # always the same.
  HOME="${WORK:-$(mktemp -d)}" openbox --sm-disable >/dev/null 2>&1 &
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

# start_program PROGRAM [ARGS...]: starts the program in the background with a private
# runtime, data and configuration folders under $WORK; its output goes to $WORK/app.log.
start_program() {
  export XDG_RUNTIME_DIR="$WORK/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  # The study history and the settings go to $WORK, never to the user's own.
  export XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config"
  "$@" >>"$WORK/app.log" 2>&1 &
  APP_PID=$!
}

# main_window [TITLE-REGEX]: waits for the main window and sets MAIN and MENU (the height of
# the menu bar above the 312-pixel client area the design's positions are given in).
main_window() {
  MAIN=$(wait_window "${1:-楓舎フリーウェア}" 30)
  eval "$(xdotool getwindowgeometry --shell "$MAIN")"
  MENU=$((HEIGHT - 312))
}

click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
# The main window's buttons, at the middle of their designed rectangles.
click_load() { click "$MAIN" 459 $((MENU + 233)); }
click_start() { click "$MAIN" 459 $((MENU + 171)); }
click_close() { click "$MAIN" 459 $((MENU + 264)); }
click_answer() { click "$MAIN" 200 $((MENU + 136)); }  # the first answer button

# load_through_dialog PATH: Load, the path typed into the open dialog, and the caption
# awaited.
load_through_dialog() {
  click_load
  local dialog
  dialog=$(wait_window '^Open$' 20)
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 5 "$1"
  xdotool key Return
  wait_window "KipTEST .*$(basename "$1")" 20 >/dev/null
}

# save_through_dialog PATH: after a save button was pressed, the path typed into the save
# dialog; returns once the file has content.
save_through_dialog() {
  local save
  save=$(wait_window '^Save As$' 20)
  xdotool windowfocus --sync "$save"
  xdotool key ctrl+a
  xdotool type --delay 5 "$1"
  xdotool key Return
  for _ in $(seq 1 100); do [ -s "$1" ] && return 0; sleep 0.1; done
  echo "nothing was saved to $1" >&2
  return 1
}

# write_questions PATH TITLE SECONDS RECORDS: a Shift-JIS question file whose record k has the
# hint Hk, the question Qk and four choices that are all its answer Ak, so any press is right
# and the logs are known whatever the draw.
write_questions() {
  python3 - "$@" <<'PY'
import sys
path, title, seconds, records = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
lines = [title, "12", "", seconds, "", "", ""]
for k in range(1, records + 1):
    lines += [f"H{k}", f"Q{k}"] + [f"A{k}"] * 4
open(path, "wb").write(("\r\n".join(lines) + "\r\n").encode("cp932"))
PY
}

stop_all() {
  [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
}
