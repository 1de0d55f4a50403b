#!/usr/bin/env bash
# Takes the screenshot of the main window that the AppStream metadata shows: the real
# program under Xvfb with openbox drawing the title bar, the sample question file loaded
# through the open dialog and the first question of a round on screen.
#   bash resources/tools/make_screenshot.sh path/to/kiptest
# Needs Xvfb, openbox, xdotool, x11-utils and ImageMagick.
set -euo pipefail
program=$(realpath "$1")
res="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=SCRIPTDIR/../../tests/e2e/xvfb.sh
. "$res/../tests/e2e/xvfb.sh"
work=$(mktemp -d)
# The caption shows the file's path: a short fixed one rather than a random one.
shown=/tmp/kiptest-samples
mkdir "$shown"
cp "$res/samples/sample.kqb" "$shown/"
WM_PID=
trap 'stop_all; [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null; rm -rf "$work" "$shown"' EXIT
start_xvfb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# openbox's own configuration, so that a user's rc.xml does not change the frame.
HOME="$work" openbox >/dev/null 2>&1 &
WM_PID=$!
for _ in $(seq 1 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

cd "$shown"
"$program" >"$work/app.log" 2>&1 &
# shellcheck disable=SC2034  # stop_all ends it
APP_PID=$!
main=$(wait_window '楓舎フリーウェア' 30)
xdotool windowmove --sync "$main" 40 40
eval "$(xdotool getwindowgeometry --shell "$main")"
menu=$((HEIGHT - 312))
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# Load the sample through the open dialog, then Start.
click "$main" 459 $((menu + 233))
dialog=$(wait_window '^Open$' 20)
xdotool windowfocus --sync "$dialog"
xdotool type --delay 5 "$shown/sample.kqb"
xdotool key Return
wait_window 'KipTEST .*sample.kqb' 20 >/dev/null
click "$main" 459 $((menu + 171))
sleep 1.5
# Move the pointer off the window so that no button shows as hovered.
xdotool mousemove 1000 700
sleep 0.3

# The window with its openbox frame, the window the client is reparented into.
frame=$(xwininfo -id "$main" -children | awk '/Parent window id/ { print $4 }')
xwininfo -id "$frame" -children | grep -q 'Parent window id: .*(the root window)' ||
  { echo "the main window has no frame of openbox's" >&2; exit 1; }
import -window "$frame" -strip "PNG24:$res/screenshots/main-window.png"
echo "wrote $res/screenshots/main-window.png"
