#!/usr/bin/env bash
# Runs two tvk executables over the same files in each report form and
# compares what they write (standard output, standard error and the exit
# status), with the run's date and time and the build date masked. For a
# change that must leave every report as it was.
#
#   bench/compare-builds.sh [-s SWITCHES] [-f "T H C X"] [-j JOBS] [-r DIR] REF_TVK NEW_TVK INPUT...
#
# INPUT: a list file (one source path a line, as -F reads it; the runs start
# in its directory, so relative paths name files beside it) or a directory
# (its .c .h .cc .cpp .hpp .java .cs files, sorted).
# -s: the switches of every run (default "-Ta -n -fa -c -o -i").
# -f: the report forms (T text, H HTML -H, C CSV -C, X XML -X).
# -j: TVKJOBS of both runs (default 4).
# -r: keep the reference runs in DIR and reuse those already there (the
#     reference executable is then run only for what DIR lacks).
# The status is 0 when every run matched its reference run, 1 otherwise.
set -u
SWITCHES="-Ta -n -fa -c -o -i"
FORMS="T H C X"
JOBS=4
REFDIR=""
while getopts "s:f:j:r:" o; do
  case $o in
    s) SWITCHES=$OPTARG ;;
    f) FORMS=$OPTARG ;;
    j) JOBS=$OPTARG ;;
    r) REFDIR=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 3 ] || { sed -n '2,16p' "$0"; exit 2; }
REF=$(readlink -f "$1")
NEW=$(readlink -f "$2")
shift 2

ROOT=$(mktemp -d /tmp/tvk-builds.XXXXXX)
trap 'rm -rf "$ROOT"' EXIT
[ -n "$REFDIR" ] || REFDIR="$ROOT/ref"
mkdir -p "$REFDIR"
export TZ=UTC LC_ALL=C
unset TVKDEBUG TVKCFGHOME TVKCLASSMF TVKREPARSE
# One home with the default configuration for both executables.
HOME_DIR="$ROOT/home"
mkdir -p "$HOME_DIR"
(cd "$HOME_DIR" && TVKHOME="$HOME_DIR/" "$REF" /dev/null >/dev/null 2>&1)

run_one() {  # TVK OUT LIST FORM-SWITCH...
  local tvk=$1 out=$2 list=$3
  shift 3
  mkdir -p "$out"
  # shellcheck disable=SC2086
  (cd "$(dirname "$list")" && TVKHOME="$HOME_DIR/" TVKJOBS=$JOBS "$tvk" "$@" $SWITCHES -F"$list" \
     >"$out/stdout" 2>"$out/stderr"; echo $? >"$out/status")
  mask "$out"
}

# The home's path, the run's date and time and the build date, in every
# form (the HTML header has markup between a label and its date). Masking
# twice changes nothing, so kept reference runs are masked again as well.
# The date and time of a run is that of today or yesterday (a run over
# midnight); the dates of the files (their headings) stay as they are.
TODAY=$(date +"%a %b %e")
YESTERDAY=$(date -d yesterday +"%a %b %e")
mask() {  # DIR
  local f
  for f in "$1/stdout" "$1/stderr"; do
    sed -i -E -e "s|$HOME_DIR|@HOME@|g" \
      -e "s/($TODAY|$YESTERDAY) [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}/@NOW@/g" \
      -e 's/(Build Date[^:]*: *(<b>)?)[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}/\1@BUILD@/' \
      -e 's/(Run Date[^:]*: *)[A-Z][a-z]{2} [ 0-9][0-9], [0-9]{4}/\1@RUN@/' "$f"
  done
}

FAILED=0
RUNS=0
for input in "$@"; do
  name=$(basename "$input" | tr -c 'A-Za-z0-9\n' '_')
  if [ -d "$input" ]; then
    list="$REFDIR/$name.lst"  # the same path in both runs: the header shows it
    find "$(readlink -f "$input")" -type f \( -name '*.c' -o -name '*.h' -o -name '*.cc' \
      -o -name '*.cpp' -o -name '*.hpp' -o -name '*.java' -o -name '*.cs' \) | sort >"$list"
  else
    list=$(readlink -f "$input")
  fi
  for form in $FORMS; do
    fsw=()
    case $form in H) fsw=(-H) ;; C) fsw=(-C) ;; X) fsw=(-X) ;; esac
    ref="$REFDIR/$name-$form"
    if [ -f "$ref/status" ]; then mask "$ref"; else run_one "$REF" "$ref" "$list" "${fsw[@]}"; fi
    run_one "$NEW" "$ROOT/new/$name-$form" "$list" "${fsw[@]}"
    RUNS=$((RUNS + 1))
    if diff -r -q "$ref" "$ROOT/new/$name-$form" >"$ROOT/diff" 2>&1; then
      echo "same:    $input [$form] $(wc -c <"$ref/stdout") bytes, status $(cat "$ref/status")"
    else
      FAILED=$((FAILED + 1))
      echo "DIFFERS: $input [$form]"
      sed 's/^/    /' "$ROOT/diff"
      diff "$ref/stdout" "$ROOT/new/$name-$form/stdout" | head -10 | sed 's/^/    /'
    fi
  done
done
echo "== $RUNS comparisons, $FAILED differ"
[ "$FAILED" = 0 ]
