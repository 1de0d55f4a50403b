#!/usr/bin/env bash
# Checks the include graph of the source tree against the layering, from the bottom up:
#   questions < platform < controls < forms < app
# A unit may include headers of its own layer and of the layers below it, never of a layer
# above; tests/, bench/ and fuzz/ stand above all of them and may include anything. No two
# folders may include each other, directly or round a longer circle.
# Usage: layers.sh [SOURCE_ROOT]     (the folder above this script's by default)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

files=$(find questions platform controls forms app tests bench fuzz -type f \
          \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) | sort)
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

# One line per problem on standard output; the folder edges ("from to") into $edges.
# shellcheck disable=SC2086
problems=$(grep -n -E '^[[:space:]]*#[[:space:]]*include' $files | awk -v files="$files" -v edges="$edges" '
  BEGIN {
    n = split(files, list, "\n")
    for (i = 1; i <= n; i++) exists[list[i]] = 1
    rank["questions"] = 0; rank["platform"] = 1; rank["controls"] = 2; rank["forms"] = 3; rank["app"] = 4
  }
  function dir(path) { return (path ~ /\//) ? substr(path, 1, match(path, /\/[^\/]*$/) - 1) : "." }
  function top(path) { return substr(path, 1, index(path, "/") - 1) }
  function level(path) { return (top(path) in rank) ? rank[top(path)] : 5 }
  # Where the compiler finds the header: beside the including file (quoted includes only),
  # then from the root, then from tests/ (the test helpers are included as support/...).
  function resolve(from, quoted, name) {
    if (quoted && ((dir(from) "/" name) in exists)) return dir(from) "/" name
    if (name in exists) return name
    if (("tests/" name) in exists) return "tests/" name
    return ""
  }
  {
    # file:line:text
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line)
    text = substr(rest, length(line) + 2)
    if (!match(text, /include[ \t]*["<][^">]+[">]/)) next
    directive = substr(text, RSTART, RLENGTH); sub(/^include[ \t]*/, "", directive)
    quoted = substr(directive, 1, 1) == "\""
    name = substr(directive, 2, length(directive) - 2)
    target = resolve(file, quoted, name)
    if (target == "") {
      # A system or library header; a quoted include must be one of ours.
      if (quoted) printf "%s:%s: includes \"%s\", which is no file of the tree\n", file, line, name
      next
    }
    if (level(target) > level(file))
      printf "%s:%s: includes %s, from %s/, a layer above %s/\n", file, line, target, top(target), top(file)
    if (dir(file) != dir(target)) print dir(file), dir(target) > edges
  }')

count=0
[ -z "$problems" ] || { echo "$problems"; count=$(wc -l <<<"$problems"); }
# tsort names the members of a circle on its error output and fails.
if ! circle=$(sort -u "$edges" | tsort 2>&1 >/dev/null); then
  # One line per circle: "folders that include each other in a circle: a, b, c".
  awk '/input contains a loop/ { if (c != "") print "folders that include each other in a circle: " c; c = ""; next }
       { sub(/^tsort: /, ""); c = (c == "") ? $0 : c ", " $0 }
       END { if (c != "") print "folders that include each other in a circle: " c }' <<<"$circle"
  count=$((count + $(grep -c 'input contains a loop' <<<"$circle")))
fi

if [ "$count" -gt 0 ]; then
  echo "layers: $count problem(s)"
  exit 1
fi
echo "layers: $(sort -u "$edges" | wc -l) folder dependencies, all downward, no circle"
