#!/usr/bin/env bash
# A question file a text editor saved as UTF-8, and a spreadsheet's CSV, each loaded into the
# real program in a real X window through the open dialog and played: the UTF-8 file after
# answering Yes to the question with the Return key, the CSV without a question. The answer
# logs saved afterwards hold the answers as Shift-JIS.
# Usage: utf8_csv.sh path/to/kiptest      (SHOTS=folder keeps a screenshot of each round)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
. "$here/xvfb.sh"
WORK=$(mktemp -d)
trap 'stop_all; [ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT
start_xvfb
start_wm

# Three records whose four choices are all the answer, so any press is right. The answers
# hold the wave dash as Japanese input methods here type it (U+301C).
python3 - "$WORK" <<'PY'
import sys
work = sys.argv[1]
lines = ["英単語 (UTF-8)", "16", "ＭＳ 明朝", "60", "R", "", ""]
for k in range(1, 4):
    lines += [f"ヒント{k}", f"問題{k}/二行目"] + [f"答え{k}〜"] * 4
open(f"{work}/typed.kqb", "wb").write(("\n".join(lines) + "\n").encode("utf-8"))
rows = ["ヒント,問題,正答,誤答1,誤答2,誤答3"]
for k in range(1, 4):
    rows.append(f'表{k},"セル{k}の\r\n改行",' + ",".join([f'"正解{k}, です"'] * 4))
open(f"{work}/sheet.csv", "wb").write(("\r\n".join(rows) + "\r\n").encode("utf-8-sig"))
PY

cd "$WORK"
start_program "$program"
main_window
xdotool windowmove --sync "$MAIN" 40 40
main_window

shot() {
  [ -n "${SHOTS:-}" ] || return 0
  xdotool mousemove 1000 700
  sleep 0.5
  import -window root -crop 640x480+0+0 -strip "PNG24:$SHOTS/$1.png"
}

# Record every question: the help menu's last item.
xdotool windowfocus --sync "$MAIN"
xdotool key alt+h
xdotool key Down Down Down Down Return

# play NAME: Start, a round of ten answers (the three records come round again), the answer
# log saved as NAME.txt, the result window closed.
play() {
  click_start
  sleep 0.5
  shot "$1-question"
  for _ in $(seq 1 10); do click_answer; done
  local result
  result=$(wait_window 'お疲れ様でした' 30)
  click "$result" 476 268
  save_through_dialog "$WORK/$1.txt"
  click "$result" 40 268  # its close button
  for _ in $(seq 1 50); do xdotool search --onlyvisible --name 'お疲れ様でした' >/dev/null 2>&1 || return 0; sleep 0.1; done
  echo "the result window did not close" >&2
  return 1
}

# The UTF-8 file: Load, the path typed, then the question, answered Yes with Return.
click_load
dialog=$(wait_window '^Open$' 20)
xdotool windowfocus --sync "$dialog"
xdotool type --delay 5 "$WORK/typed.kqb"
xdotool key Return
question=$(wait_window '^KipKip TEST' 20)
shot utf8-asked
xdotool windowfocus --sync "$question"
xdotool key Return
wait_window "KipTEST .*typed.kqb" 20 >/dev/null
play utf8

# The spreadsheet's CSV: no question, loaded as its encoding says.
load_through_dialog "$WORK/sheet.csv"
play csv

python3 - "$WORK" <<'PY'
import sys
work = sys.argv[1]
mark = "○".encode("cp932")
utf8 = open(f"{work}/utf8.txt", "rb").read()
csv = open(f"{work}/csv.txt", "rb").read()
for k in range(1, 4):
    # The wave dash comes back as the one Windows files hold (0x8160).
    assert mark + f"  答え{k}～".encode("cp932") in utf8, utf8
    assert f"    ヒント{k}".encode("cp932") in utf8, utf8
    assert mark + f"  正解{k}, です".encode("cp932") in csv, csv
    assert f"    表{k}".encode("cp932") in csv, csv
PY
echo "utf8_csv: 1 passed, 0 failed"
