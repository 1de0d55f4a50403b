#!/usr/bin/env bash
# Starts the real program in a real X window and checks that the main window appears with
# its design caption and client size, then closes it through the window manager protocol.
# Usage: smoke.sh path/to/kiptest
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"
WORK=$(mktemp -d)
trap 'stop_all; rm -rf "$WORK"' EXIT
start_xvfb
start_program "$1"
main_window
echo "main window $MAIN at ${X},${Y} size ${WIDTH}x${HEIGHT}"
# Client area 502 wide; the menu bar adds height above the 312-pixel client area.
[ "$WIDTH" -eq 502 ] || { echo "unexpected width $WIDTH" >&2; exit 1; }
[ "$HEIGHT" -gt 312 ] || { echo "unexpected height $HEIGHT" >&2; exit 1; }
# What the program needs only later is not loaded before its window: the study history's
# SQLite, the sound library, Qt's printing (and the program's module for it) and Qt's image
# format plugins (the program's pictures are compiled in as pixels).
loaded=$(grep -oE 'libsqlite3[^ ]*|libcanberra[^ ]*|libQt6PrintSupport[^ ]*|kiptest-print[^ ]*|qt6/plugins/imageformats/[^ ]*' \
  "/proc/$APP_PID/maps" | sort -u || true)
[ -z "$loaded" ] || { echo "loaded at start-up: $loaded" >&2; exit 1; }
# Press the Close button (client 421,250 77x29, below the menu bar) with a real click.
click_close
for _ in $(seq 1 50); do
  kill -0 "$APP_PID" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$APP_PID" 2>/dev/null; then echo "program did not end" >&2; exit 1; fi
wait "$APP_PID"
echo "smoke: 1 passed, 0 failed"
