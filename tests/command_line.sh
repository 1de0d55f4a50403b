#!/usr/bin/env bash
# Runs the real program with command lines that end before any window opens and checks the
# exit status and what it printed.
# Usage: command_line.sh path/to/kiptest
set -uo pipefail
kiptest=$1
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d)
out=$(mktemp) err=$(mktemp)
trap 'rm -rf "$out" "$err" "$XDG_RUNTIME_DIR"' EXIT
passed=0 failed=0

# check NAME STATUS STREAM PATTERN -- ARGS...: STREAM is out or err, PATTERN an extended regex
# that must match it. A usage error must leave standard output empty, so that nothing that
# reads it takes the usage for a result.
check() {
  local name=$1 want=$2 stream=$3 pattern=$4
  shift 5
  timeout 20 "$kiptest" "$@" >"$out" 2>"$err"
  local got=$?
  local text
  text=$(cat "${!stream}")
  if [ "$got" -ne "$want" ]; then
    echo "$name: exit $got, expected $want"; cat "$out" "$err"; failed=$((failed + 1))
  elif ! grep -Eq -- "$pattern" <<<"$text"; then
    echo "$name: output does not match /$pattern/:"; cat "$out" "$err"; failed=$((failed + 1))
  elif [ "$stream" = err ] && [ -s "$out" ]; then
    echo "$name: unexpected standard output:"; cat "$out"; failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
}
check help 0 out 'Usage: .*kiptest \[options\] \[FILE\]' -- --help
check help_lists_version 0 out '--version' -- -h
check version 0 out '^kiptest 1\.3$' -- --version
check unknown_option 2 err "Unknown option 'bogus'" -- --bogus
check unknown_option_shows_usage 2 err 'Usage: .*kiptest \[options\] \[FILE\]' -- --bogus
check two_files 2 err 'one question file at most' -- a.kqb b.kqb
check missing_value 2 err "Missing value after '-platform'" -- a.kqb -platform
check qt_option_is_not_a_file 0 out '^kiptest 1\.3$' -- -platform offscreen --version
# Every answer that ends the program before a window opens needs no display: a terminal or
# an ssh session has none, and an error must not turn into Qt's "could not connect to display".
no_display() {  # no_display NAME STATUS PATTERN -- ARGS...: PATTERN must match stdout + stderr
  local name=$1 want=$2 pattern=$3
  shift 4
  env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$kiptest" "$@" >"$out" 2>"$err"
  local got=$?
  if [ "$got" -eq "$want" ] && cat "$out" "$err" | grep -Eq -- "$pattern" && ! grep -q 'display' "$err"; then
    passed=$((passed + 1))
  else
    echo "no_display $name: exit $got, expected $want"; cat "$out" "$err"; failed=$((failed + 1))
  fi
}
no_display version 0 '^kiptest 1\.3$' -- --version
no_display help 0 'Usage:' -- --help
no_display unknown_option 2 "Unknown option 'no-such-option'" -- --no-such-option
no_display two_files 2 'one question file at most' -- a.kqb b.kqb
no_display missing_value 2 "Missing value after '-style'" -- -style
echo "command_line: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
