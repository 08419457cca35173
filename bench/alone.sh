#!/usr/bin/env bash
# Counts the functions that a run of their file alone finds and a run over
# the whole tree does not (and the other way round): what the files read
# before one (their #define lines above all) change in it.
#
#   bench/alone.sh TREE-OR-LIST [TVK] [JOBS] [OUT]
#
# TREE-OR-LIST  a directory (its .c and .h files, sorted) or a list file (one
#               path a line, relative to the list's directory)
# TVK           the tvk executable (default: build/tvk of this repository)
# JOBS          single-file runs at a time (default 3)
# OUT           where the reports and the lists go (default: a new directory
#               under /tmp)
#
# Both sides run `tvk -fa -n` with a scratch TVKHOME (the default
# configuration, every quality notice off, long names not wrapped, C headers
# as C) from the same directory, with the same paths; a function is its file,
# the begin line of its block and its name. The whole run reads the files in
# the order of the list, as one -F list. Of the functions found alone and not
# in the whole run, those that the whole run refuses by rule are counted
# apart: a macro invocation with a body and no return type before its name
# (`SYSCALL_DEFINE3(open, ...) {`, `TEST_F(a, b) {`) whose name a file read
# before its own defines as a function-like macro (`#define NAME(`), which a
# run of its file alone does not know. Prints the counts, the files with the
# most lost functions and examples; lost.txt (with the reason in a fourth
# column) and gained.txt in OUT hold every one.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SRC=${1:?usage: alone.sh TREE-OR-LIST [TVK] [JOBS] [OUT]}
TVK=$(readlink -f "${2:-$HERE/../build/tvk}")
JOBS=${3:-3}
OUT=${4:-$(mktemp -d /tmp/tvk-alone.XXXXXX)}
[ -e "$SRC" ] || { echo "alone.sh: no such tree or list: $SRC" >&2; exit 2; }
[ -x "$TVK" ] || { echo "alone.sh: tvk executable not found: $TVK" >&2; exit 2; }
mkdir -p "$OUT"
OUT=$(readlink -f "$OUT")

# The list, relative to the directory the runs start in.
if [ -d "$SRC" ]; then
  BASE=$(readlink -f "$SRC")
  (cd "$BASE" && find . -type f \( -name '*.c' -o -name '*.h' \) | sed 's|^\./||' | LC_ALL=C sort) >"$OUT/files.lst"
else
  BASE=$(cd "$(dirname "$SRC")" && pwd)
  grep -v '^$' "$SRC" >"$OUT/files.lst" || true
fi
[ -s "$OUT/files.lst" ] || { echo "alone.sh: no file in $SRC" >&2; exit 2; }

. "$HERE/scratch_home.sh"
scratch_home "$OUT/tvkhome" No

# (file, begin line, name) of each function block of a -fa -n report.
FUNCTIONS='
  /^  File: / { file = substr($0, 9); next }
  /^  -+ Function Begin Line: -?[0-9]+ -+$/ { line = $5; want = 1; next }
  want && /^  Function: / { printf "%s\t%s\t%s\n", file, line, substr($0, 13); want = 0 }'
export TVK FUNCTIONS OUT

cd "$BASE"
t0=$SECONDS
"$TVK" -fa -n -xNOWRAP -F"$OUT/files.lst" -O"$OUT/whole.txt" >"$OUT/whole.log" 2>&1 || true
awk "$FUNCTIONS" "$OUT/whole.txt" | LC_ALL=C sort -u >"$OUT/whole.fns"
echo "whole run: $((SECONDS - t0)) s" >&2

t0=$SECONDS
rm -rf "$OUT/parts"; mkdir -p "$OUT/parts"
tr '\n' '\0' <"$OUT/files.lst" | xargs -0 -P "$JOBS" -n 64 bash -c '
  for f; do "$TVK" -fa -n -xNOWRAP "$f" 2>/dev/null | awk "$FUNCTIONS"; done >"$OUT/parts/$$.$RANDOM"' _
cat "$OUT"/parts/* | LC_ALL=C sort -u >"$OUT/alone.fns"
rm -rf "$OUT/parts"
echo "single-file runs: $((SECONDS - t0)) s" >&2

LC_ALL=C comm -13 "$OUT/alone.fns" "$OUT/whole.fns" >"$OUT/gained.txt"
LC_ALL=C comm -23 "$OUT/alone.fns" "$OUT/whole.fns" >"$OUT/lost.raw"

# The files that define each name as a function-like macro.
tr '\n' '\0' <"$OUT/files.lst" |
  xargs -0 grep -HoE '^[[:space:]]*#[[:space:]]*define[[:space:]]+[A-Za-z_][A-Za-z0-9_]*\(' 2>/dev/null |
  sed -E 's/^(.*):[[:space:]]*#[[:space:]]*define[[:space:]]+([A-Za-z0-9_]+)\($/\1\t\2/' >"$OUT/macros.txt" || true

# Each lost function with its reason: "rule" (a bare invocation of a macro of
# an earlier file) or "lost".
awk -F'\t' -v OFS='\t' '
  # tvk reads the headers (an extension that begins with h) before the rest.
  FILENAME == ARGV[1] { place[$0] = ($0 ~ /\.[hH][^.\/]*$/ ? 0 : 1e9) + FNR; next }
  FILENAME == ARGV[2] { if (!($2 in first) || place[$1] < first[$2]) first[$2] = place[$1]; next }
  function spec(w) {
    return w ~ /^(static|extern|inline|__inline|__inline__|const|volatile|register)$/
  }
  # Whether the text before the name (and, when it is empty, the end of the
  # code line before it) holds a return type.
  function typed(file, at, name,    lines, n, k, text, pos, head, w, prev) {
    n = 0
    while ((getline text < file) > 0 && n < at) lines[++n] = text
    close(file)
    for (k = at; k > 0 && k > at - 40; k--) {
      pos = index(lines[k], name)
      if (pos && substr(lines[k], pos + length(name)) ~ /^[ \t]*\(/) break
    }
    if (k <= 0 || k <= at - 40) return 1
    head = substr(lines[k], 1, pos - 1)
    gsub(/\/\*[^*]*\*\//, " ", head)
    n = split(head, w, /[ \t]+/)
    for (; n > 0 && (w[n] == "" || spec(w[n])); n--) {}
    if (n > 0) return 1
    for (k--; k > 0 && lines[k] ~ /^[ \t]*($|\/\/|\/\*|\*)/; k--) {}
    if (k <= 0 || lines[k] ~ /^[ \t]*#/) return 0
    prev = lines[k]
    sub(/\/\/.*$/, "", prev)
    sub(/[ \t]+$/, "", prev)
    return prev ~ /([A-Za-z0-9_*])$/ && prev !~ /(^|[^A-Za-z0-9_])(static|extern|inline|const)$/
  }
  {
    reason = "lost"
    if (($3 in first) && first[$3] < place[$1] && !typed($1, $2, $3)) reason = "rule"
    print $1, $2, $3, reason
  }' "$OUT/files.lst" "$OUT/macros.txt" "$OUT/lost.raw" >"$OUT/lost.txt"
rm -f "$OUT/lost.raw"

RULE=$(awk -F'\t' '$4 == "rule"' "$OUT/lost.txt" | wc -l)
LOST=$(awk -F'\t' '$4 == "lost"' "$OUT/lost.txt" | wc -l)
echo "files                                     $(wc -l <"$OUT/files.lst")"
echo "functions of the whole run                $(wc -l <"$OUT/whole.fns")"
echo "functions of the single-file runs         $(wc -l <"$OUT/alone.fns")"
echo "found alone, not in the whole run         $((RULE + LOST))"
echo "  bare invocations of an earlier file's function-like macro (refused by rule)  $RULE"
echo "  others                                  $LOST"
echo "found in the whole run, not alone         $(wc -l <"$OUT/gained.txt")"
if [ "$LOST" -gt 0 ]; then
  echo "files with the most lost functions (others):"
  awk -F'\t' '$4 == "lost" { print $1 }' "$OUT/lost.txt" | sort | uniq -c | sort -rn | head -10
  echo "examples (others):"
  awk -F'\t' '$4 == "lost" && ++n % 37 == 1' "$OUT/lost.txt" | head -12
fi
echo "lists: $OUT/lost.txt, $OUT/gained.txt" >&2
