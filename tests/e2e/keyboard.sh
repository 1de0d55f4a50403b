#!/usr/bin/env bash
# Plays a round from the keyboard in the real program under a window manager: Start is
# clicked, then every answer is given with Return on the focused answer button. One question
# is left to run out, and Space is pressed while its answers are locked: that must not open
# the hint box (the focus stays on the locked answer button). The saved answer log then holds
# exactly the one time-out. That question then comes back alone, chosen from the File menu
# with Alt+F and R, and runs out again: the log gains the same record's time-out, numbered 1.
# Usage: keyboard.sh path/to/kiptest [SCREENSHOT.png]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
shot=${2:-}
. "$here/xvfb.sh"
WORK=$(mktemp -d)
trap 'stop_all; [ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT
start_xvfb
start_wm

# Three records whose four choices are all the right answer; four seconds a question.
write_questions "$WORK/keys.kqb" "Keys" 4 3

cd "$WORK"
start_program "$program"
main_window
load_through_dialog "$WORK/keys.kqb"
xdotool windowactivate --sync "$MAIN"

# Start puts the focus on the first answer button; Return answers the first question.
click_start
sleep 0.3
xdotool key Return
# The second question runs out: its answers lock after 4 s and it times out after 5 s.
sleep 4.5
xdotool key space
sleep 0.3
if xdotool search --onlyvisible --name 'ヒント' >/dev/null 2>&1; then
  echo "Space on the locked answers opened the hint box" >&2
  exit 1
fi
sleep 1.2
[ -n "$shot" ] && import -window root "$shot"
for _ in $(seq 1 8); do xdotool key Return; sleep 0.1; done
result=$(wait_window 'お疲れ様でした' 30)

click "$result" 476 268
save_through_dialog "$WORK/answers.txt"

python3 - "$WORK/answers.txt" <<'PY'
import sys
lines = open(sys.argv[1], "rb").read().split(b"\r\n")
assert lines[-1] == b"", "the log must end with CR LF"
lines = lines[:-1]
# Only mistakes are logged: the one time-out and nothing else.
assert len(lines) == 2, lines
assert lines[0].startswith(b"1.   \x81\xa2   -> A"), lines[0]
print("time-out logged:", lines[0])
PY

xdotool windowactivate --sync "$MAIN"
xdotool key alt+f
sleep 0.3
xdotool key r
# Locked after 4 s, out after 5 s.
sleep 6.5
result=$(wait_window 'お疲れ様でした' 30)
click "$result" 476 268
save_through_dialog "$WORK/again.txt"

python3 - "$WORK/answers.txt" "$WORK/again.txt" <<'PY'
import sys
first = open(sys.argv[1], "rb").read().split(b"\r\n")[0]
lines = open(sys.argv[2], "rb").read().split(b"\r\n")[:-1]
assert len(lines) == 4, lines
assert lines[2] == b"1." + first[2:], (first, lines[2])
print("missed question set again:", lines[2])
PY
echo "keyboard: 2 passed, 0 failed"
