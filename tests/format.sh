#!/usr/bin/env bash
# Checks that every C++ source of the tree is as the committed .clang-format lays it out.
# Usage: format.sh [SOURCE_ROOT]     (the folder above this script's by default)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
mapfile -t files < <(find app bench controls forms fuzz platform questions tests -type f \
                       \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) -not -path 'tests/data/*' | sort)
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "format: not as .clang-format lays it out; run clang-format -i on the files named above" >&2
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format lays them out"
