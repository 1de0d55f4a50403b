#!/usr/bin/env bash
# Checks the include graph of the source tree against the layering, from the bottom up:
#   questions < platform < controls < forms < app
# A unit may include headers of its own layer and of the layers below it, never of a layer
# above; tests/, bench/ and fuzz/ stand above all of them and may include anything. No two
# folders may include each other, directly or round a longer circle.
# A unit is a file's path without its extension (questions/Review.h and questions/Review.cpp
# are the unit questions/Review; a .inc file is a unit of its own). No two units of the five
# layers may include each other either, directly or round a longer circle.
# A window's header (a header of forms/ declaring a class derived from platform::Form) is
# included only by its own .cpp, by the window set (forms/WindowSet.cpp) and from app/, tests/,
# bench/ and fuzz/: the window set alone wires the windows together.
# No file of the five layers is longer than 400 lines.
# Usage: layers.sh [SOURCE_ROOT]     (the folder above this script's by default)
#        layers.sh [SOURCE_ROOT] --graph [--dot] [FOLDER...]
#   --graph draws the includes between the units of the named layers (all five by default)
#   instead of checking: one line per unit that includes others ("a -> b, c"), or, with --dot,
#   the same graph as Graphviz DOT text.
set -euo pipefail
export LC_ALL=C
layers=(questions platform controls forms app)
max_lines=400
usage() {
  echo "usage: layers.sh [SOURCE_ROOT] [--graph [--dot] [FOLDER...]]" >&2
  exit 2
}

root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -gt 0 ] && [[ $1 != -* ]]; then root=$1; shift; fi
graph="" dot="" drawn=()
while [ $# -gt 0 ]; do
  case $1 in
    --graph) graph=1 ;;
    --dot) dot=1 ;;
    -*) usage ;;
    *)
      [ -n "$graph" ] || usage
      case ${1%/} in
        questions | platform | controls | forms | app) drawn+=("${1%/}") ;;
        *) echo "layers: $1 is none of the layers: ${layers[*]}" >&2; exit 2 ;;
      esac ;;
  esac
  shift
done
[ -z "$dot" ] || [ -n "$graph" ] || usage
[ ${#drawn[@]} -gt 0 ] || drawn=("${layers[@]}")
cd "$root"

files=$(find questions platform controls forms app tests bench fuzz -type f \
          \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) | sort)
production=$(grep -E '^(questions|platform|controls|forms|app)/' <<<"$files" || true)
# The windows' headers: a header of forms/ declaring a class derived from platform::Form,
# directly or through other classes of forms/.
# shellcheck disable=SC2046
windows=$(awk '
  FNR == 1 { head = "" }
  head == "" && /^[[:space:]]*(class|struct)[[:space:]]+[A-Za-z_]/ { head = " " }
  head != "" {
    # A class head, from "class" or "struct" to its body: its name, then its bases.
    head = head " " $0
    if (head !~ /[{;]/) next
    sub(/[{;].*/, "", head)
    if (match(head, /[^:]:[^:]/)) {
      name = substr(head, 1, RSTART); sub(/^[[:space:]]*(class|struct)[[:space:]]+/, "", name)
      sub(/[[:space:]].*/, "", name)
      k = split(substr(head, RSTART + 2), list, ",")
      for (i = 1; i <= k; i++) {
        base = list[i]; gsub(/(public|protected|private|virtual)[[:space:]]|[[:space:]]|<.*/, "", base)
        sub(/^::/, "", base); if (base != "platform::Form") sub(/.*::/, "", base)
        n++; class[n] = name; from[n] = base; header[n] = FILENAME
      }
    }
    head = ""
  }
  END {
    window["platform::Form"] = 1
    do {
      more = 0
      for (i = 1; i <= n; i++)
        if ((from[i] in window) && !(class[i] in window)) { window[class[i]] = 1; more = 1 }
    } while (more)
    for (i = 1; i <= n; i++) if (class[i] in window) print header[i]
  }' $(grep -E '^forms/.*\.h$' <<<"$files" || true) </dev/null | sort -u)
edges=$(mktemp)
unit_edges=$(mktemp)
trap 'rm -f "$edges" "$unit_edges"' EXIT

# One line per problem on standard output; the folder edges ("from to") into $edges, the edges
# between distinct units of the five layers into $unit_edges.
# shellcheck disable=SC2086
problems=$(grep -H -n -E '^[[:space:]]*#[[:space:]]*include' $files |
  awk -v files="$files" -v windows="$windows" -v edges="$edges" -v unit_edges="$unit_edges" '
  BEGIN {
    n = split(files, list, "\n")
    for (i = 1; i <= n; i++) exists[list[i]] = 1
    n = split(windows, list, "\n")
    for (i = 1; i <= n; i++) window[list[i]] = 1
    rank["questions"] = 0; rank["platform"] = 1; rank["controls"] = 2; rank["forms"] = 3; rank["app"] = 4
  }
  function dir(path) { return (path ~ /\//) ? substr(path, 1, match(path, /\/[^\/]*$/) - 1) : "." }
  function top(path) { return substr(path, 1, index(path, "/") - 1) }
  function level(path) { return (top(path) in rank) ? rank[top(path)] : 5 }
  function unit(path) { sub(/\.[^.\/]*$/, "", path); return path }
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
    # app/ and the folders above it may include a window; below them only the window set does.
    if ((target in window) && level(file) < rank["app"] && file != unit(target) ".cpp" &&
        file != "forms/WindowSet.cpp")
      printf "%s:%s: includes %s, a window'"'"'s header, outside the window set\n", file, line, target
    if (dir(file) != dir(target)) print dir(file), dir(target) > edges
    if (level(file) < 5 && level(target) < 5 && unit(file) != unit(target))
      print unit(file), unit(target) > unit_edges
  }')

if [ -n "$graph" ]; then
  # Only the edges with both ends in the drawn layers, one line per including unit.
  sort -u "$unit_edges" | awk -v drawn="${drawn[*]}" -v dot="$dot" '
    BEGIN { n = split(drawn, list, " "); for (i = 1; i <= n; i++) shown[list[i]] = 1 }
    function top(path) { return substr(path, 1, index(path, "/") - 1) }
    !(top($1) in shown) || !(top($2) in shown) { next }
    dot == "" {
      if ($1 != from) { if (from != "") print from " -> " to; from = $1; to = $2 } else to = to ", " $2
      next
    }
    {
      edge[++edges] = "  \"" $1 "\" -> \"" $2 "\";"
      for (i = 1; i <= 2; i++) if (!($i in seen)) { seen[$i] = 1; members[top($i)] = members[top($i)] " \"" $i "\";" }
    }
    END {
      if (dot == "") { if (from != "") print from " -> " to; exit }
      # One box per layer, in the order of the layering; the edges point at the included unit.
      print "digraph includes {"
      print "  node [shape=box, fontsize=10];"
      for (i = 1; i <= n; i++) if (list[i] in members)
        printf "  subgraph \"cluster_%s\" {\n    label=\"%s\";\n   %s\n  }\n", list[i], list[i], members[list[i]]
      for (i = 1; i <= edges; i++) print edge[i]
      print "}"
    }'
  exit 0
fi

count=0
[ -z "$problems" ] || { echo "$problems"; count=$(wc -l <<<"$problems"); }
# tsort names the members of a circle on its error output, and fails.
if ! circle=$(sort -u "$edges" | tsort 2>&1 >/dev/null); then
  # One line per circle: "folders that include each other in a circle: a, b, c".
  awk '/input contains a loop/ { if (c != "") print "folders that include each other in a circle: " c; c = ""; next }
       { sub(/^tsort: /, ""); c = (c == "") ? $0 : c ", " $0 }
       END { if (c != "") print "folders that include each other in a circle: " c }' <<<"$circle"
  count=$((count + $(grep -c 'input contains a loop' <<<"$circle")))
fi
# tsort tells whether units include each other round some circle, but of several circles
# through one include it names only one; so every circle is named here, once, one line each,
# in include order from its first unit by name: "units that include each other in a circle:
# a, b, c" for a including b, b including c and c including a. A tangle of more than a hundred
# circles is cut short.
if ! sort -u "$unit_edges" | tsort >/dev/null 2>&1; then
  found=$(sort -u "$unit_edges" | awk -v most=100 '
    { succ[$1, ++out[$1]] = $2; pred[$2, ++into[$2]] = $1; unit[$1] = 1; unit[$2] = 1 }
    END {
      for (start in unit) {
        # The units after the start by name from which the start is reached again.
        reach[start] = start; n = 1; queue[1] = start
        for (q = 1; q <= n; q++)
          for (i = 1; i <= into[queue[q]]; i++) {
            v = pred[queue[q], i]
            if (v > start && reach[v] != start) { reach[v] = start; queue[++n] = v }
          }
        # Every path from the start through those units back to it, each unit once.
        depth = 1; path[1] = start; next_succ[1] = 0; on_path[start] = start
        while (depth > 0) {
          v = path[depth]
          if (++next_succ[depth] > out[v]) { on_path[v] = ""; depth--; continue }
          w = succ[v, next_succ[depth]]
          if (w == start) {
            if (++circles > most) { print "units: more circles than the " most " named above"; exit }
            line = path[1]; for (i = 2; i <= depth; i++) line = line ", " path[i]
            print "units that include each other in a circle: " line
          } else if (w > start && reach[w] == start && on_path[w] != start) {
            path[++depth] = w; next_succ[depth] = 0; on_path[w] = start
          }
        }
      }
    }' | sort)
  echo "$found"
  count=$((count + $(wc -l <<<"$found")))
fi

# shellcheck disable=SC2086
long=$(awk -v max="$max_lines" '
  FNR == 1 && NR > 1 && lines > max { print name ": " lines " lines, more than " max }
  { name = FILENAME; lines = FNR }
  END { if (lines > max) print name ": " lines " lines, more than " max }' $production </dev/null)
[ -z "$long" ] || { echo "$long"; count=$((count + $(wc -l <<<"$long"))); }

if [ "$count" -gt 0 ]; then
  echo "layers: $count problem(s)"
  exit 1
fi
echo "layers: $(sort -u "$edges" | wc -l) folder dependencies, all downward, no circle;" \
     "$(sed 's/\.[^.\/]*$//' <<<"$production" | sort -u | wc -l) units, no circle;" \
     "windows wired by the window set only; no file over $max_lines lines"
