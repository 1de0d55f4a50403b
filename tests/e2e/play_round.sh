#!/usr/bin/env bash
# Plays one round of the real program in a real X window with real input events: loads a
# question file through the open dialog, switches to recording every question, presses
# Start, answers all ten questions, saves the answer log through the save dialog and checks
# what the round must have written.
# Usage: play_round.sh path/to/kiptest
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
. "$here/xvfb.sh"
WORK=$(mktemp -d)
trap 'stop_all; [ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT
start_xvfb

# Five records whose four choices are all the right answer, so any press is correct and the
# log is known whatever the draw. Record k: hint Hk, question Qk, answer Ak.
write_questions "$WORK/round.kqb" "Round" 60 5

cd "$WORK"
start_program "$program"
main_window
load_through_dialog "$WORK/round.kqb"

# Record every question: the help menu's last item.
xdotool windowfocus --sync "$MAIN"
xdotool key alt+h
xdotool key Down Down Down Down Return

# Start, then ten answers on the first button; presses queue up and are handled in order.
click_start
for _ in $(seq 1 10); do click_answer; done
result=$(wait_window 'お疲れ様でした' 30)

# Save the answer log through the save dialog.
click "$result" 476 268
save_through_dialog "$WORK/answers.txt"

python3 - "$WORK/answers.txt" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
mark = b"\x81\x9b"  # the correct-answer mark
lines = data.split(b"\r\n")
assert lines[-1] == b"", "the log must end with CR LF"
lines = lines[:-1]
assert len(lines) == 20, f"expected 10 entries of two lines, got {len(lines)} lines"
order = []
for n in range(1, 11):
    head, hint = lines[2 * n - 2], lines[2 * n - 1]
    k = int(hint.strip()[1:])
    assert head == f"{n}. ".encode() + b"  " + mark + b"  " + f"A{k}".encode(), head
    assert hint == f"    H{k}".encode(), hint
    order.append(k)
# The first round after a load sets the other records first and record 1 fifth, then the
# same five again in the same order.
assert sorted(order[:4]) == [2, 3, 4, 5], order
assert order[4] == 1 and order[5:] == order[:5], order
print("round order", order)
PY
echo "play_round: 1 passed, 0 failed"
