#!/usr/bin/env bash
# Starts the real program under a Japanese locale and opens the Load dialog: Qt's own texts
# are Japanese (the dialog's caption 開く, its labels and buttons), the program's are as
# always. Under C the same dialog is captioned Open (the other scripts rely on that).
# Usage: japanese_dialogs.sh path/to/kiptest [SCREENSHOT.png]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
shot=${2:-}
. "$here/xvfb.sh"
# Without the locale in the C library, the program's X11 window names (WM_NAME) cannot carry
# Japanese text, and xdotool, which matches those names, finds no window: nothing to test.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
  echo "japanese_dialogs: skipped: no ja_JP.UTF-8 locale on this machine"
  exit 77
fi
WORK=$(mktemp -d)
trap 'stop_all; [ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT
start_xvfb
start_wm

# Qt takes the user's language from LANG, whether or not the C library has the locale.
start_program env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=ja_JP.UTF-8 "$program"
main_window
click_load
dialog=$(wait_window '^開く$' 20)
sleep 0.5  # the folder listed, the dialog drawn
[ -n "$shot" ] && import -window root "$shot"
xdotool windowfocus --sync "$dialog"
xdotool key Escape
for _ in $(seq 1 50); do
  xdotool search --onlyvisible --name '^開く$' >/dev/null 2>&1 || break
  sleep 0.1
done
if xdotool search --onlyvisible --name '^開く$' >/dev/null 2>&1; then
  echo "the dialog did not close on Escape" >&2; exit 1
fi
wait_window '^楓舎フリーウェア$' 10 >/dev/null
kill "$APP_PID"; wait "$APP_PID" 2>/dev/null || true

start_program env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=C.UTF-8 "$program"
main_window
click_load
wait_window '^Open$' 20 >/dev/null
echo "japanese_dialogs: 1 passed, 0 failed"
