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
WORK=$(mktemp -d)
# The caption shows the file's path: a short fixed one rather than a random one.
shown=/tmp/kiptest-samples
mkdir "$shown"
cp "$res/samples/sample.kqb" "$shown/"
trap 'stop_all; rm -rf "$WORK" "$shown"' EXIT
start_xvfb
start_wm

cd "$shown"
start_program "$program"
main_window
xdotool windowmove --sync "$MAIN" 40 40
main_window

# Load the sample through the open dialog, then Start.
load_through_dialog "$shown/sample.kqb"
click_start
sleep 1.5
# Move the pointer off the window so that no button shows as hovered.
xdotool mousemove 1000 700
sleep 0.3

# The window with its openbox frame, the window the client is reparented into.
frame=$(xwininfo -id "$MAIN" -children | awk '/Parent window id/ { print $4 }')
xwininfo -id "$frame" -children | grep -q 'Parent window id: .*(the root window)' ||
  { echo "the main window has no frame of openbox's" >&2; exit 1; }
import -window "$frame" -strip "PNG24:$res/screenshots/main-window.png"
echo "wrote $res/screenshots/main-window.png"
