#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test: the unit
# suites, the real program under Xvfb, and the same suites under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a short fuzz run of every fuzz target from its seed corpus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=2
bash "$root/scripts/setup-deps.sh"

run_suite() {  # run_suite NAME CMAKE-OPTIONS...
  local dir="$root/build/$1"
  shift
  cmake -S "$root" -B "$dir" -G Ninja -DKIPTEST_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" -j"$jobs" --output-on-failure
}

echo "== unit and end-to-end tests"
run_suite test -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== the same under AddressSanitizer and UndefinedBehaviorSanitizer"
# Qt's own libraries are not instrumented; their allocations at exit are not ours to judge.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite asan -DCMAKE_BUILD_TYPE=Debug -DKIPTEST_SANITIZE=ON
echo "== a scripted session (rounds, editor, result window, soak) under LeakSanitizer"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$root/tests/lsan.supp" \
  "$root/build/asan/tests/kiptest_tests" --gtest_filter='QuizTest.*:EditorTest.*:ResultWindow*:Soak*' \
  | grep -E '^\[  (PASSED|FAILED) |^soak: [0-9]+ questions'
echo "== a short fuzz run (12 s a target)"
bash "$root/scripts/fuzz.sh" 12
