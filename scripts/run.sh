#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it in the sample folder, so that
# the open dialog shows the sample question files first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIPTEST_TESTS=OFF >/dev/null
cmake --build "$root/build/release" --target kiptest -j2
cd "$root/resources/samples"
exec "$root/build/release/kiptest"
