#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while from the committed seed
# corpus (SECONDS per target, 15 by default). New inputs go to a scratch copy, not the tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-15}
dir="$root/build/fuzz"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKIPTEST_FUZZ=ON -DKIPTEST_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
targets=$(cd "$root/fuzz/corpus" && ls)
cmake --build "$dir" -j2 --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
passed=0
failed=0
for t in $targets; do
  mkdir -p "$scratch/$t"
  cp "$root/fuzz/corpus/$t/"* "$scratch/$t/"
  # The editor target runs Qt, whose own allocations at exit are not ours to judge.
  leaks=1
  [ "$t" = editor ] && leaks=0
  if ASAN_OPTIONS=detect_leaks=$leaks "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$scratch/" \
      "$scratch/$t" >"$scratch/$t.log" 2>&1; then
    runs=$(grep -o 'number_of_executed_units: [0-9]*' "$scratch/$t.log" | grep -o '[0-9]*$')
    cov=$(grep -o 'DONE *cov: [0-9]*' "$scratch/$t.log" | grep -o '[0-9]*$')
    echo "fuzz_$t: ${runs:-?} runs, coverage ${cov:-?}, no findings"
    passed=$((passed + 1))
  else
    echo "fuzz_$t: FINDING"
    tail -n 40 "$scratch/$t.log"
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
