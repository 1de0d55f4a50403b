#!/usr/bin/env bash
# Starts the real program with a question file on its command line, as a file manager does:
# the file is loaded as a confirmed Load would (caption, title in the question area), and the
# Load dialog then starts in the file's folder. A missing file gets the open error report and
# the program goes on.
# Usage: open_from_command_line.sh path/to/kiptest [SCREENSHOT.png]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
shot=${2:-}
. "$here/xvfb.sh"
WORK=$(mktemp -d)
trap 'stop_all; [ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT
start_xvfb
start_wm

# A folder and a file name that Shift-JIS cannot spell (U+301C, é), as Japanese input
# methods and other languages' users name them.
dir="$WORK/問題集〜café"
mkdir "$dir"
write_questions "$dir/テスト〜1.kqb" "コマンド行の問題" 30 3

cd "$dir"
start_program "$program" "テスト〜1.kqb"
# The caption shows the whole path, with "?" where Shift-JIS has no such character.
main_window 'KipTEST .*/問題集.*caf\?/テスト.*1\.kqb$'
echo "caption: $(xdotool getwindowname "$MAIN")"
if xdotool search --onlyvisible --name 'KipKip TEST ver1.3' >/dev/null 2>&1; then
  echo "an error was reported for a file that is there" >&2; exit 1
fi
sleep 0.5
[ -n "$shot" ] && import -window root "$shot"

# Load: the dialog opens in the file's folder, with the file chosen.
click_load
dialog=$(wait_window '^Open$' 20)
xdotool windowfocus --sync "$dialog"
xdotool key Return  # takes the name the dialog starts with
wait_window 'KipTEST .*/テスト.*1\.kqb$' 20 >/dev/null
if xdotool search --onlyvisible --name 'KipKip TEST ver1.3' >/dev/null 2>&1; then
  echo "loading the dialog's preselected file failed" >&2; exit 1
fi
kill "$APP_PID"; wait "$APP_PID" 2>/dev/null || true

# A name that is not UTF-8 (Latin-1 bytes, as old archives hold them) reaches the program
# through its command line byte for byte and is opened under exactly those bytes.
latin1=$'\xe9t\xe9.kqb'
write_questions "$WORK/$latin1" "Latin-1" 30 3
cd "$WORK"
start_program "$program" "./$latin1"
main_window 'KipTEST .*/\?t\?\.kqb$'
if xdotool search --onlyvisible --name 'KipKip TEST ver1.3' >/dev/null 2>&1; then
  echo "a file whose name is not UTF-8 could not be opened" >&2; exit 1
fi
kill "$APP_PID"; wait "$APP_PID" 2>/dev/null || true

# A missing file: the standard error report, and the program goes on.
start_program "$program" "$WORK/missing.kqb"
report=$(wait_window 'KipKip TEST ver1.3' 30)
xdotool windowfocus --sync "$report"
xdotool key Return
sleep 0.5
kill -0 "$APP_PID" || { echo "the program ended after the report" >&2; exit 1; }
wait_window '楓舎フリーウェア' 10 >/dev/null
echo "open_from_command_line: 1 passed, 0 failed"
