#!/usr/bin/env bash
# Measures tvk's recognisers against an independent parser (tree-sitter) over
# a source tree and prints, per level, how often their figures agree.
#
#   bench/compare/compare.sh TREE-OR-LIST [--lang c|cpp|java|cs] [--tvk PATH]
#       [--macros FILE] [--parser-macros FILE] [--level keywords|functions|classes|all]
#       [--out DIR] [--jobs N] [--examples N|all]
#
# TREE-OR-LIST     a directory (its files of the language, recursively) or a
#                  list file (one path a line, relative to the list's directory)
# --lang           the language of the files (default: guessed from them);
#                  .h files are C with --lang c and C++ with --lang cpp
# --tvk            the tvk executable (default: build/tvk of this repository)
# --macros         names for tvk's macro file, added to its default names
#                  (export and attribute macros before class names); the
#                  parser's copy of the sources has them blanked out too
# --parser-macros  names blanked out for the parser only (annotation macros
#                  that it cannot expand)
# --level          what to compare (default all; a comma list is allowed)
# --out            where the reports and the result go (default: under the
#                  cache directory)
# --jobs           parser worker threads (default: processors - 2, at most 6)
# --examples       examples printed per disagreement kind (default 3); `all`
#                  keeps and prints every example of every kind
#
# The parser packages are installed with npm on first use into
# $TVK_BENCH_DIR/compare (default /var/tmp/tvk-bench/compare), outside the
# repository. See bench/README.md.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
CACHE=${TVK_BENCH_DIR:-/var/tmp/tvk-bench}/compare
TVK=$HERE/../../build/tvk
LANG_=''
MACROS=''
PARSER_MACROS=''
LEVEL=all
OUT=''
JOBS=''
EXAMPLES=3
SRC=''

die() { echo "compare.sh: $*" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case $1 in
    --lang) LANG_=$2; shift 2 ;;
    --tvk) TVK=$2; shift 2 ;;
    --macros) MACROS=$(readlink -f "$2"); shift 2 ;;
    --parser-macros) PARSER_MACROS=$(readlink -f "$2"); shift 2 ;;
    --level) LEVEL=$2; shift 2 ;;
    --out) OUT=$2; shift 2 ;;
    --jobs) JOBS=$2; shift 2 ;;
    --examples) EXAMPLES=$2; shift 2 ;;
    -h|--help) sed -n '2,29p' "$0"; exit 0 ;;
    -*) die "unknown option $1" ;;
    *) [ -z "$SRC" ] || die "one tree or list only"; SRC=$1; shift ;;
  esac
done
[ -n "$SRC" ] || die "usage: compare.sh TREE-OR-LIST [options] (--help)"
[ -e "$SRC" ] || die "no such tree or list: $SRC"
TVK=$(readlink -f "$TVK")
[ -x "$TVK" ] || die "tvk executable not found: $TVK"
command -v node >/dev/null || die "node (Node.js 20) is needed"

# --- the parser packages, once --------------------------------------------
mkdir -p "$CACHE"
if ! cmp -s "$HERE/package.json" "$CACHE/package.json" || [ ! -d "$CACHE/node_modules/tree-sitter" ]; then
  echo "installing the parser packages into $CACHE (once)" >&2
  cp "$HERE/package.json" "$CACHE/package.json"
  (cd "$CACHE" && npm install --no-audit --no-fund --legacy-peer-deps --loglevel=error >&2)
fi

# --- the file list -----------------------------------------------------------
exts_of() {
  case $1 in
    c) echo 'c h' ;;
    cpp) echo 'cc cpp cxx CC h hh H hxx hpp' ;;
    java) echo 'java' ;;
    cs) echo 'cs' ;;
    *) die "unknown language $1 (c, cpp, java or cs)" ;;
  esac
}
RAW=$(mktemp)
trap 'rm -f "$RAW"' EXIT
if [ -d "$SRC" ]; then
  find "$(readlink -f "$SRC")" -type f >"$RAW"
else
  base=$(cd "$(dirname "$SRC")" && pwd)
  while IFS= read -r p || [ -n "$p" ]; do
    [ -n "$p" ] || continue
    case $p in /*) echo "$p" ;; *) echo "$base/$p" ;; esac
  done <"$SRC" >"$RAW"
fi
if [ -z "$LANG_" ]; then
  LANG_=$(awk -F. '{ e = $NF; if (e == "java") j++; else if (e == "cs") s++; else if (e == "c") c++; else if (e ~ /^(cc|cpp|cxx|hpp|hh|hxx)$/) p++ }
    END { m = j; l = "java"; if (s > m) { m = s; l = "cs" } if (c > m) { m = c; l = "c" } if (p > m) { m = p; l = "cpp" } print l }' "$RAW")
fi
EXTS=$(exts_of "$LANG_")
name=$(basename "$(readlink -f "$SRC")"); name=${name%.*}
OUT=${OUT:-$CACHE/runs/$LANG_-$name}
mkdir -p "$OUT"
OUT=$(readlink -f "$OUT")
LIST=$OUT/files.lst
awk -v exts="$EXTS" 'BEGIN { n = split(exts, e, " "); for (i = 1; i <= n; i++) ok[e[i]] = 1 }
  { k = split($0, p, "."); if (k > 1 && ok[p[k]]) print }' "$RAW" | LC_ALL=C sort -u >"$LIST"
[ -s "$LIST" ] || die "no $LANG_ file in $SRC"

# --- tvk, with a scratch home: default configuration, no notice texts ------
HOME_DIR=$OUT/tvkhome
. "$HERE/../scratch_home.sh"
HEADERS_AS_CPP=Yes; [ "$LANG_" = c ] && HEADERS_AS_CPP=No
scratch_home "$HOME_DIR" "$HEADERS_AS_CPP"
if [ -n "$MACROS" ]; then
  { [ -s "$HOME_DIR/tvk_macro.cfg" ] && grep -v '^# End of File' "$HOME_DIR/tvk_macro.cfg"; echo; cat "$MACROS"; echo; echo '# End of File'; } >"$HOME_DIR/m.cfg"
  mv "$HOME_DIR/m.cfg" "$HOME_DIR/tvk_macro.cfg"
fi

cd "$OUT"
run_tvk() { # report, switches...
  local report=$1; shift
  local t0=$SECONDS
  "$TVK" "$@" -F"$LIST" -O"$report" >"$report.log" 2>&1 || true
  [ -s "$report" ] || die "tvk wrote no report $report (see $report.log)"
  echo "tvk $* : $((SECONDS - t0)) s" >&2
}
DETAIL_SWITCHES=(-fa -n -c -v -xNOWRAP)
case ,$LEVEL, in *,classes,*|*,all,*) DETAIL_SWITCHES+=(-o -i) ;; esac
run_tvk "$OUT/detail.txt" "${DETAIL_SWITCHES[@]}"
SUMMARIES=()
case ,$LEVEL, in *,classes,*|*,all,*)
  run_tvk "$OUT/o.txt" -o; SUMMARIES+=(--summary "-o=$OUT/o.txt")
  run_tvk "$OUT/on.txt" -o -n; SUMMARIES+=(--summary "-o -n=$OUT/on.txt")
  run_tvk "$OUT/faon.txt" -fa -o -n; SUMMARIES+=(--summary "-fa -o -n=$OUT/faon.txt")
  run_tvk "$OUT/Co.csv" -C -o; SUMMARIES+=(--summary "-C -o=$OUT/Co.csv")
esac

BLANK=()
[ -n "$MACROS" ] && BLANK+=(--blank "$MACROS")
[ -n "$PARSER_MACROS" ] && BLANK+=(--blank "$PARSER_MACROS")
[ -n "$JOBS" ] && BLANK+=(--jobs "$JOBS")
export TVK_COMPARE_MODULES=$CACHE
node --expose-gc --max-old-space-size=6144 "$HERE/lib/main.mjs" --lang "$LANG_" --list "$LIST" --detail "$OUT/detail.txt" --tvk "$TVK" \
  --level "$LEVEL" --examples "$EXAMPLES" --title "$(basename "$TVK"), $(readlink -f "$SRC")" \
  "${SUMMARIES[@]}" "${BLANK[@]}" | tee "$OUT/result.txt"
echo "reports and result: $OUT" >&2
