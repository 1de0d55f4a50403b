#!/usr/bin/env bash
# Builds the benchmarks (Release, build/bench), generates the question files, measures the
# baselines on the same files in the same run (wc -l, cp, cp + sync, a bare Qt window) and
# prints one table: measurement, ours, baseline, ratio, target, met or not.
# Takes several minutes. Timings are only worth comparing on an otherwise quiet machine.
# Usage: scripts/bench.sh [RUNS]     RUNS: runs of each command baseline (default 11)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"
runs=${1:-11}

# hyperfine times the command baselines; python3 (one of the set-up's own) reads its figures.
bash "$root/scripts/setup-deps.sh" hyperfine
echo "building in $build" >&2
cmake -S "$root" -B "$build" -G Ninja -DKIPTEST_BENCH=ON -DKIPTEST_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 >/dev/null
bin="$build/bench"
work=$(mktemp -d "${TMPDIR:-/tmp}/kiptest-bench.XXXXXX")
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# The program's study history and settings stay in the work folder.
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
"$bin/linelist_bench" --bank-dir="$work" --generate-only
bank="$work/bank-100MB.kqb"
bank_bytes=$(stat -c %s "$bank")
echo "load before the run: $(cut -d' ' -f1-3 /proc/loadavg)" >&2

# ---- Helpers ---------------------------------------------------------------------------------

# The median of numbers given one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) exit 1; print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Median wall time in milliseconds of a shell command line over $runs runs, after one run to
# warm up, as hyperfine measures it (less the time bash takes to start). Its summary goes to
# the progress output, its figures to NAME.json in the work folder.
time_ms() {
  local name=$1 command=$2
  hyperfine --style basic --shell=bash --warmup 1 --runs "$runs" \
    --export-json "$work/$name.json" --command-name "$name" -- "$command" >&2
  python3 -c 'import json, sys
print("%.3f" % (json.load(open(sys.argv[1]))["results"][0]["median"] * 1000))' "$work/$name.json"
}
# Median of a benchmark from Google Benchmark's CSV output, in milliseconds.
bench_ms() {
  awk -F, -v name="\"$2_median\"" '$1 == name {
      f = ($5 == "ns") ? 1e-6 : ($5 == "us") ? 1e-3 : ($5 == "s") ? 1e3 : 1
      printf "%.6f", $3 * f; found = 1 }
    END { if (!found) exit 1 }' "$1"
}
rss_kib() { awk '$1 == "VmRSS:" { print $2 }' "/proc/$1/status"; }

rows=()
# row NAME OURS BASELINE TARGET UNIT: ratio = ours / baseline; an empty target is shown as "-".
row() { rows+=("$1|$2|$3|$4|$5"); }

# ---- Command baselines -----------------------------------------------------------------------

q_bank=$(printf %q "$bank") q_copy=$(printf %q "$work/copy.kqb")
wc_ms=$(time_ms wc "wc -l $q_bank")
floor_ms=$(time_ms readfloor "$(printf %q "$bin/readfloor") $q_bank")
once_ms=$(time_ms loadonce "$(printf %q "$bin/loadonce") $q_bank")
wc1_ms=$(time_ms wc-1MB "wc -l $(printf %q "$work/bank-1MB.kqb")")
cp_ms=$(time_ms cp "cp $q_bank $q_copy")
cp_sync_ms=$(time_ms cp-sync "cp $q_bank $q_copy && sync $q_copy")
rm -f "$work/copy.kqb"

# ---- Benchmarks ------------------------------------------------------------------------------

echo "line list benchmarks" >&2
"$bin/linelist_bench" --bank-dir="$work" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$work/linelist.csv" --benchmark_out_format=csv >&2
echo "main window benchmarks" >&2
# The loads first, in a process of their own: a user loads a file into a fresh window.
"$bin/window_bench" --bank-dir="$work" --benchmark_filter='WindowLoad' \
  --benchmark_out="$work/window-load.csv" --benchmark_out_format=csv >&2
"$bin/window_bench" --benchmark_filter='AnswerCycle' --benchmark_out="$work/window.csv" --benchmark_out_format=csv >&2

ll="$work/linelist.csv"
wl="$work/window-load.csv"
# Loading as a user does it: the main window's Load, which also looks for UTF-8 and shows
# the file; then the line list's own part of it.
row "load 100 MB, main window vs wc -l" "$(bench_ms "$wl" WindowLoad/100/repeats:5)" "$wc_ms" 1.3 ms
row "load 100 MB, line list vs wc -l" "$(bench_ms "$ll" Load/100)" "$wc_ms" 1.3 ms
# The loads above follow one another in one process, each into memory that the one before
# has just given back. wc -l reads every piece into one small buffer; a program just started
# keeps the text in memory that the system must find and clear first. bench/readfloor does
# only that and counts the lines; bench/loadonce is the line list's load in such a process.
row "first load in a new process vs read into fresh memory" "$once_ms" "$floor_ms" "" ms
row "  (reading into fresh memory vs wc -l)" "$floor_ms" "$wc_ms" "" ms
row "load 1 MB, main window vs wc -l" "$(bench_ms "$wl" WindowLoad/1/repeats:5)" "$wc1_ms" "" ms
row "save 100 MB (fsync) vs cp" "$(bench_ms "$ll" Save/100)" "$cp_ms" 1.5 ms
row "save 100 MB, fsync off, vs cp" "$(bench_ms "$ll" SaveNoSync/100)" "$cp_ms" "" ms
row "save 100 MB (fsync) vs cp + sync" "$(bench_ms "$ll" Save/100)" "$cp_sync_ms" 1.1 ms
# The line list's share of a question alone (reading the record, moving its six lines). Its
# bytes are in the cache on a small bank and a memory fetch away on a big one, so this ratio
# shows the memory hierarchy rather than work that grows with the bank.
row "question, list part: 1M vs 1k records" "$(bench_ms "$ll" QuestionCycle/1000000)" "$(bench_ms "$ll" QuestionCycle/1000)" "" ms
row "question, list part: 100k vs 1k records" "$(bench_ms "$ll" QuestionCycle/100000)" "$(bench_ms "$ll" QuestionCycle/1000)" "" ms
row "question, list part: 1M vs 100k records" "$(bench_ms "$ll" QuestionCycle/1000000)" "$(bench_ms "$ll" QuestionCycle/100000)" "" ms
row "editor Move: 1M vs 1k records" "$(bench_ms "$ll" EditorMove/1000000)" "$(bench_ms "$ll" EditorMove/1000)" "" ms
row "editor Add: 1M vs 1k records" "$(bench_ms "$ll" EditorAdd/1000000/manual_time)" "$(bench_ms "$ll" EditorAdd/1000/manual_time)" "" ms
wb="$work/window.csv"
# A question's full cycle: the answer, its log entry, NextQuestion's move of six lines and
# ShowQuestion, through the real main window.
row "question cycle, main window: 1M vs 1k" "$(bench_ms "$wb" AnswerCycle/1000000/iterations:3000/repeats:5)" \
  "$(bench_ms "$wb" AnswerCycle/1000/iterations:3000/repeats:5)" 2 ms
# One frame at 60 Hz is the budget for any action in a round.
row "question cycle, 10k records vs a frame" "$(bench_ms "$wb" AnswerCycle/10000/iterations:3000/repeats:5)" \
  16.667 1 ms

# Opening a 100,000-row CSV through the main window's Load: median time, and resident growth
# at the first opening against the file's size.
csv="$work/questions-100k.csv"; "$bin/csv_bench" --generate="$csv"
read -r csv_ms _ _ csv_peak_kib csv_bytes _ <<<"$("$bin/csv_bench" "$csv" 2>/dev/null)"
row "open 100k-row CSV vs wc -l (target 1 s)" "$csv_ms" "$(time_ms wc-csv "wc -l $(printf %q "$csv")")" "" ms
row "CSV open: peak memory growth vs file" "$(awk -v k="$csv_peak_kib" 'BEGIN { printf "%.1f", k / 1024 }')" \
  "$(awk -v s="$csv_bytes" 'BEGIN { printf "%.1f", s / 1048576 }')" 2 MiB

# ---- Question sheet --------------------------------------------------------------------------

# A sheet of 1,000 questions saved as PDF through its dialog (drawn, laid out, painted and
# written with the safe save), in milliseconds a question beside reading the same file into
# the line list; and the whole sheet against its budget of 2 s.
echo "question sheet benchmark" >&2
"$bin/sheet_bench" --benchmark_out="$work/sheet.csv" --benchmark_out_format=csv >&2
sheet_ms=$(bench_ms "$work/sheet.csv" SheetPdf/iterations:3/repeats:5)
sheet_read_ms=$(bench_ms "$work/sheet.csv" ReadQuestionFile/repeats:5)
row "sheet PDF 1k: a question vs reading one" "$(awk -v t="$sheet_ms" 'BEGIN { printf "%.6f", t / 1000 }')" \
  "$(awk -v t="$sheet_read_ms" 'BEGIN { printf "%.6f", t / 1000 }')" "" ms
row "sheet PDF of 1k questions vs 2 s" "$sheet_ms" 2000 1 ms

# ---- Start-up and memory under Xvfb ----------------------------------------------------------

# A private X server (start_xvfb) and wait_window, as the end-to-end tests use them.
# shellcheck source=../tests/e2e/xvfb.sh
source "$root/tests/e2e/xvfb.sh"

if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xdpyinfo >/dev/null &&
   [ -x "$bin/mapwatch" ] && start_xvfb; then
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  echo "start-up on $DISPLAY" >&2
  # A desktop session has a message bus. Without one, the first program to touch D-Bus
  # (Qt's accessibility bridge does, as soon as a widget shows text) makes libdbus fork
  # and exec a helper to start a bus, a cost no desktop user sees. So the start-ups run
  # in a bus session of their own when dbus-run-session is there.
  session=()
  command -v dbus-run-session >/dev/null && session=(dbus-run-session --)
  # The program also starts under a Japanese locale, where it loads Qt's Japanese
  # translation: that comes after the main window, so the two start-ups should match.
  starts=$("${session[@]}" bash -c '
    bin=$1 kip=$2 runs=$3
    ja() { env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=ja_JP.UTF-8 "$@"; }
    for p in "$bin/barewindow" "$bin/textwindow" "$bin/fontwindow" "$kip"; do "$bin/mapwatch" -- "$p" >/dev/null; done
    for ((i = 0; i < runs; i++)); do
      for p in "$bin/barewindow" "$bin/textwindow" "$bin/fontwindow" "$kip"; do
        echo "$(basename "$p") $("$bin/mapwatch" -- "$p" | cut -d" " -f1)"
      done
      echo "kiptest-ja $(ja "$bin/mapwatch" -- "$kip" | cut -d" " -f1)"
    done' _ "$bin" "$build/kiptest" "$runs" 2>/dev/null)
  start_of() { awk -v p="$1" '$1 == p { print $2 }' <<<"$starts" | median; }
  row "start-up to window mapped" "$(start_of kiptest)" "$(start_of barewindow)" 1.2 ms
  row "start-up vs a window with one Japanese line" "$(start_of kiptest)" "$(start_of textwindow)" 1.05 ms
  row "  (that window vs the bare window)" "$(start_of textwindow)" "$(start_of barewindow)" "" ms
  row "  (the main window's five fonts vs that window)" "$(start_of fontwindow)" "$(start_of textwindow)" "" ms
  row "start-up vs a window with the main window's fonts" "$(start_of kiptest)" "$(start_of fontwindow)" "" ms
  row "start-up under LANG=ja_JP.UTF-8 vs C" "$(start_of kiptest-ja)" "$(start_of kiptest)" "" ms

  # Resident memory: the bare window once shown; the program with the 100 MB bank loaded
  # through its Load button and open dialog.
  pid=$("$bin/mapwatch" --keep -- "$bin/barewindow" | cut -d' ' -f2)
  app_pid=$pid
  sleep 2
  bare_kib=$(rss_kib "$pid")
  kill "$pid"
  pid=$("$bin/mapwatch" --keep -- "$build/kiptest" | cut -d' ' -f2)
  app_pid=$pid
  main=$(wait_window '楓舎フリーウェア' 30)
  eval "$(xdotool getwindowgeometry --shell "$main")"
  menu=$((HEIGHT - 312))
  xdotool mousemove --window "$main" 459 $((menu + 233)) click 1
  dialog=$(wait_window '^Open$' 20)
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 5 "$bank"
  xdotool key Return
  wait_window "KipTEST .*bank-100MB" 120 >/dev/null
  sleep 2
  kip_kib=$(rss_kib "$pid")
  grep -E '^(RssAnon|RssFile|RssShmem)' "/proc/$pid/status" | tr -s ' \t' ' ' | paste -sd' ' >&2
  kill "$pid"
  app_pid=
  echo "resident: bare window $bare_kib KiB, program with the bank $kip_kib KiB" >&2
  row "memory above bare window vs file size" \
    "$(awk -v k="$kip_kib" -v b="$bare_kib" 'BEGIN { printf "%.1f", (k - b) / 1024 }')" \
    "$(awk -v s="$bank_bytes" 'BEGIN { printf "%.1f", s / 1048576 }')" 1.2 MiB
else
  echo "no X display (Xvfb, xdpyinfo, xdotool, xcb): start-up and memory not measured" >&2
fi

# ---- Study history ---------------------------------------------------------------------------

# With a million answers recorded: a question's cycle recording against the same cycle not
# recording (the difference is what recording adds, the question's memory state folded in
# with it, target under 1 ms), the history window
# opened on 1,000 questions against its budget of 300 ms, and start-up with that history
# against start-up with none (the database is not opened at start-up).
echo "study history benchmark" >&2
"$bin/history_bench" --benchmark_out="$work/history.csv" --benchmark_out_format=csv >&2
hb="$work/history.csv"
h_on=$(bench_ms "$hb" AnswerCycleHistory/1/iterations:3000/repeats:5)
h_off=$(bench_ms "$hb" AnswerCycleHistory/0/iterations:3000/repeats:5)
row "question cycle: recording vs not (1M answers)" "$h_on" "$h_off" "" ms
row "  recording's share vs 1 ms" "$(awk -v a="$h_on" -v b="$h_off" 'BEGIN { printf "%.6f", a - b }')" 1 1 ms
row "history window, 1k questions x 1M answers" \
  "$(bench_ms "$hb" OpenHistoryWindow/iterations:5/repeats:3)" 300 1 ms
if [ -n "${DISPLAY:-}" ] && [ -x "$bin/mapwatch" ]; then
  hist_home="$work/history-home"
  mkdir -p "$hist_home/data/kiptest"
  # The same million answers, made by the benchmark above in its own folder: made again here.
  "$bin/history_bench" --keep-history="$hist_home/data" >/dev/null 2>&1 || true
  hstarts=$("${session[@]}" bash -c '
    bin=$1 kip=$2 runs=$3 home=$4
    for ((i = 0; i < runs; i++)); do
      echo "none $(XDG_DATA_HOME="$home/empty" "$bin/mapwatch" -- "$kip" | cut -d" " -f1)"
      echo "full $(XDG_DATA_HOME="$home/data" "$bin/mapwatch" -- "$kip" | cut -d" " -f1)"
    done' _ "$bin" "$build/kiptest" "$runs" "$hist_home" 2>/dev/null)
  hstart_of() { awk -v p="$1" '$1 == p { print $2 }' <<<"$hstarts" | median; }
  row "start-up with 1M answers vs none" "$(hstart_of full)" "$(hstart_of none)" 1.05 ms
fi

# Today's review on a file of 100,000 questions whose million answers leave a third of them
# due: the count a load makes and the review round's set (10, and All) against their budget of
# 50 ms, beside reading every record's question line and answer once; the upgrade of that
# history from version 1 against its budget of 5 s, beside reading every answer once.
echo "today's review benchmark" >&2
"$bin/review_bench" --benchmark_out="$work/review.csv" --benchmark_out_format=csv >&2
rv="$work/review.csv"
r_due=$(bench_ms "$rv" DueCount/iterations:20/repeats:5)
r_up=$(bench_ms "$rv" UpgradeVersion1/iterations:1/repeats:3)
row "due count after a load, 100k questions" "$r_due" 50 1 ms
row "  (due count vs reading every record)" "$r_due" "$(bench_ms "$rv" ReadRecords/iterations:20/repeats:5)" "" ms
row "review round's set of 10, 100k questions" "$(bench_ms "$rv" ReviewSet/10/iterations:20/repeats:5)" 50 1 ms
row "review round's set of all due (All)" "$(bench_ms "$rv" ReviewSet/0/iterations:20/repeats:5)" 50 1 ms
row "upgrade of version 1, 1M answers" "$r_up" 5000 1 ms
row "  (upgrade vs reading every answer once)" "$r_up" "$(bench_ms "$rv" ReadAnswers/iterations:1/repeats:3)" "" ms

# Fitting the memory model's weights to 100,000 answers against its budget of 10 s, beside
# one evaluation of a set of weights on the same answers.
echo "memory model fit benchmark" >&2
"$bin/fit_bench" --benchmark_out="$work/fit.csv" --benchmark_out_format=csv >&2
fit_ms=$(bench_ms "$work/fit.csv" FitWeights/iterations:1/repeats:3)
row "fit of the weights, 100k answers" "$fit_ms" 10000 1 ms
row "  (fit vs one evaluation)" "$fit_ms" "$(bench_ms "$work/fit.csv" EvaluateWeights/iterations:5/repeats:3)" "" ms

# ---- Table -----------------------------------------------------------------------------------

echo
echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-40s %12s %12s %7s %7s  %s\n' measurement ours baseline ratio target result
for r in "${rows[@]}"; do
  IFS='|' read -r name ours base target unit <<<"$r"
  awk -v n="$name" -v o="$ours" -v b="$base" -v t="$target" -v u="$unit" 'BEGIN {
    ratio = (b > 0) ? o / b : 0
    result = (t == "") ? "(no target)" : (ratio <= t ? "met" : "not met")
    fmt = (o < 0.1 && u == "ms") ? "%9.3f us" : "%9.2f " u
    if (o < 0.1 && u == "ms") { o *= 1000; b *= 1000 }
    printf "%-40s " fmt " " fmt " %7.2f %7s  %s\n", n, o, b, ratio, (t == "" ? "-" : t), result
  }'
done
