#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them from the committed corpus.
#
#   fuzz.sh [SECONDS]
#       A short run of every target (SECONDS each, 15 by default). New inputs go to a scratch
#       copy, not the tree.
#   fuzz.sh --campaign [--runs N] [--minutes M] [TARGET...]
#       A long campaign: each target (all by default) runs until it has executed N inputs
#       (10,000,000 by default) or has used its share of M minutes of wall time (60 by
#       default; time a target leaves over goes to those after it). What it finds that
#       reaches new code is merged into fuzz/corpus/TARGET/ (libFuzzer's -merge=1 keeps only
#       the smallest inputs that add coverage), so that the short runs start from there.
#       Crashes, leaks and timeouts are kept in build/fuzz/findings/TARGET/ and the target
#       goes on from where it was. One row a target: executions, coverage, corpus, findings.
#
# One fuzzing process at a time: the machine is shared.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build/fuzz"

campaign=0
seconds=15
runs=10000000
minutes=60
chosen=()
while [ $# -gt 0 ]; do
  case "$1" in
  --campaign) campaign=1 ;;
  --runs) runs=$2; shift ;;
  --minutes) minutes=$2; shift ;;
  -h | --help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  [0-9]*) seconds=$1 ;;
  -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
  *) chosen+=("$1") ;;
  esac
  shift
done

all=$(cd "$root/fuzz/corpus" && echo *)
if [ ${#chosen[@]} -gt 0 ]; then
  targets="${chosen[*]}"
  for t in $targets; do
    [ -d "$root/fuzz/corpus/$t" ] || { echo "fuzz.sh: no target $t (targets: $(echo $all))" >&2; exit 2; }
  done
else
  targets=$all
fi
if [ "$campaign" = 1 ]; then
  # The slowest last, so that they get what the fast ones leave of the time.
  ordered=""
  for t in decimal cp932 utf8 convert load csv sheet editor $targets; do
    case " $targets " in *" $t "*) case " $ordered " in *" $t "*) ;; *) ordered="$ordered $t" ;; esac ;; esac
  done
  targets=$ordered
fi

cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKIPTEST_FUZZ=ON -DKIPTEST_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
cmake --build "$dir" -j2 --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# How a target is run: the editor and sheet targets run Qt, which keeps caches across inputs
# and whose own allocations are not ours to judge, so they run without leak checks (libFuzzer
# would otherwise run each input twice to look for one).
fuzz_env() {  # fuzz_env TARGET: ASAN_OPTIONS for it
  case "$1" in editor | sheet) echo "detect_leaks=0" ;; *) echo "detect_leaks=1" ;; esac
}
fuzz_flags() {  # fuzz_flags TARGET: libFuzzer flags for it
  case "$1" in editor | sheet) echo "-detect_leaks=0" ;; esac
}
stat_of() {  # stat_of LOG NAME: the last libFuzzer final statistic NAME in LOG
  grep -o "stat::$2: *[0-9]*" "$1" | tail -n 1 | grep -o '[0-9]*$' || true
}
coverage_of() {  # coverage_of LOG: the last coverage figure libFuzzer printed
  grep -o ' cov: [0-9]*' "$1" | tail -n 1 | grep -o '[0-9]*$' || true
}

if [ "$campaign" = 0 ]; then
  passed=0
  failed=0
  for t in $targets; do
    mkdir -p "$scratch/$t"
    cp "$root/fuzz/corpus/$t/"* "$scratch/$t/"
    if ASAN_OPTIONS=$(fuzz_env "$t") "$dir/fuzz/fuzz_$t" $(fuzz_flags "$t") -max_total_time="$seconds" \
        -print_final_stats=1 -artifact_prefix="$scratch/" "$scratch/$t" >"$scratch/$t.log" 2>&1; then
      runs_done=$(stat_of "$scratch/$t.log" number_of_executed_units)
      cov=$(grep -o 'DONE *cov: [0-9]*' "$scratch/$t.log" | grep -o '[0-9]*$' || true)
      echo "fuzz_$t: ${runs_done:-?} runs, coverage ${cov:-?}, no findings"
      passed=$((passed + 1))
    else
      echo "fuzz_$t: FINDING"
      tail -n 40 "$scratch/$t.log"
      failed=$((failed + 1))
    fi
  done
  echo "fuzz: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
fi

# ---- the campaign ------------------------------------------------------------------------
findings_dir="$dir/findings"
logs="$dir/campaign-logs"
mkdir -p "$findings_dir" "$logs"
budget=$((minutes * 60))
began=$(date +%s)
left_targets=$(echo $targets | wc -w)
rows=()
total_findings=0
echo "campaign: up to $runs executions a target, $minutes minutes in all, targets:$targets"
for t in $targets; do
  now=$(date +%s)
  share=$(((budget - (now - began)) / left_targets))
  left_targets=$((left_targets - 1))
  [ "$share" -lt 10 ] && share=10
  work="$scratch/$t"
  mkdir -p "$work" "$findings_dir/$t"
  cp "$root/fuzz/corpus/$t/"* "$work/"
  before_files=$(ls "$root/fuzz/corpus/$t" | wc -l)
  executed=0
  findings=0
  cov=""
  start=$(date +%s)
  part=0
  # A finding ends libFuzzer's run; the target goes on from its corpus with what is left of
  # its share and of its executions, at most five findings a target.
  while :; do
    part=$((part + 1))
    elapsed=$(($(date +%s) - start))
    remaining_time=$((share - elapsed))
    remaining_runs=$((runs - executed))
    [ "$remaining_time" -ge 5 ] && [ "$remaining_runs" -gt 0 ] || break
    log="$logs/$t.$part.log"
    echo "campaign: fuzz_$t part $part, ${remaining_time} s, up to $remaining_runs executions (log $log)"
    status=0
    ASAN_OPTIONS=$(fuzz_env "$t") "$dir/fuzz/fuzz_$t" $(fuzz_flags "$t") -runs="$remaining_runs" \
      -max_total_time="$remaining_time" -timeout=25 -print_final_stats=1 \
      -artifact_prefix="$findings_dir/$t/" "$work" >"$log" 2>&1 || status=$?
    n=$(stat_of "$log" number_of_executed_units)
    executed=$((executed + ${n:-0}))
    c=$(coverage_of "$log")
    [ -n "$c" ] && cov=$c
    [ "$status" -eq 0 ] && break
    findings=$((findings + 1))
    echo "campaign: fuzz_$t FINDING (exit $status):"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written|ALARM|[^ ]*runtime error)' "$log" | head -n 8 || true
    [ "$findings" -ge 5 ] && break
  done
  fuzz_secs=$(($(date +%s) - start))
  # Merge what reaches new code into the tree's corpus; the inputs already there stay.
  merge_log="$logs/$t.merge.log"
  ASAN_OPTIONS=$(fuzz_env "$t") "$dir/fuzz/fuzz_$t" $(fuzz_flags "$t") -merge=1 -timeout=25 \
    "$root/fuzz/corpus/$t" "$work" >"$merge_log" 2>&1 || echo "campaign: fuzz_$t merge failed, see $merge_log"
  after_files=$(ls "$root/fuzz/corpus/$t" | wc -l)
  kib=$(($(cat "$root/fuzz/corpus/$t/"* | wc -c) / 1024))
  secs=$(($(date +%s) - start))
  total_findings=$((total_findings + findings))
  rows+=("$(printf '%-14s %12s %8s %8s %6s %+6d %8s %8s' "fuzz_$t" "$executed" \
    "$((executed / (fuzz_secs > 0 ? fuzz_secs : 1)))" "${cov:-?}" "$after_files" "$((after_files - before_files))" \
    "$kib" "$findings")")
  echo "campaign: fuzz_$t done: $executed executions in $fuzz_secs s (merge included: $secs s), coverage ${cov:-?}, corpus $after_files files, $findings findings"
done
echo
printf '%-14s %12s %8s %8s %6s %6s %8s %8s\n' target executions "exec/s" coverage files new "KiB" findings
for r in "${rows[@]}"; do echo "$r"; done
echo "campaign: $(( ($(date +%s) - began) / 60 )) minutes; findings kept in $findings_dir"
[ "$total_findings" -eq 0 ]
