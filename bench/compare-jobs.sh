#!/usr/bin/env bash
# Runs tvk with TVKJOBS=1 and with more worker threads over the same files,
# for each switch set and report form, and compares everything each run
# writes: standard output, standard error, the exit status and every file
# left in its working directory (reports written with -O, work files).
#
#   bench/compare-jobs.sh [-t TVK] [-j "2 4 8"] [-f "T H C X"] [-s SETS_FILE] [-k] INPUT...
#
# INPUT: a list file (one source path a line, as -F reads it; a relative path
# names a file beside the list) or a directory
# (its .c .h .cc .cpp .hpp .java .cs files, sorted). Several inputs are
# compared one after the other.
# -f: the report forms (T text, H HTML -H, C CSV -C, X XML -X).
# -s: a file of switch sets, one a line (default: the sets below).
# -k: keep the run directories of a difference (else only their names).
# The status is 0 when every run matched its serial run, 1 otherwise.
set -u
TVK=${TVK:-$(dirname "$0")/../build/tvk}
JOBS="2 4 8"
FORMS="T H C X"
SETS_FILE=""
KEEP=0
while getopts "t:j:f:s:k" o; do
  case $o in
    t) TVK=$OPTARG ;;
    j) JOBS=$OPTARG ;;
    f) FORMS=$OPTARG ;;
    s) SETS_FILE=$OPTARG ;;
    k) KEEP=1 ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { sed -n '2,16p' "$0"; exit 2; }
TVK=$(readlink -f "$TVK")

# The switch sets: each runs in every form. SKIP and NOTICE mark the runs
# whose configuration sets skip tokens or a notice file; WORK writes a work
# file; OUT writes the report with -O (and the progress marks on stderr).
DEFAULT_SETS=(
  ""
  "-fa" "-c" "-o" "-i" "-fm" "-v" "-n" "-Ns" "-Ta" "-s" "-e" "-m"
  "-k1 -fa" "-k2 -kd -fa" "-k5 -o" "-Ta -n -fa -c -o"
  "-Ec" "-Es"
  "SKIP -n -fa"
  "NOTICE -n"
  "WORK"
  "OUT -fa -n"
)
if [ -n "$SETS_FILE" ]; then
  mapfile -t SETS <"$SETS_FILE"
else
  SETS=("${DEFAULT_SETS[@]}")
fi

ROOT=$(mktemp -d /tmp/tvk-jobs.XXXXXX)
trap '[ "$KEEP" = 1 ] || rm -rf "$ROOT"' EXIT
export TZ=UTC LC_ALL=C
unset TVKDEBUG TVKCFGHOME TVKCLASSMF TVKREPARSE

# A home with the default configuration, and one each with skip tokens and
# with a notice file.
make_home() {  # DIR KIND
  mkdir -p "$1"
  (cd "$1" && TVKHOME="$1/" "$TVK" -hs >/dev/null 2>&1)
  [ -f "$1/tvk.cfg" ] || (cd "$1" && TVKHOME="$1/" "$TVK" /dev/null >/dev/null 2>&1)
  case $2 in
    SKIP)
      sed -i -e 's/^\(TVK Code Skip Start Token *:\).*/\1 TODO/' \
             -e 's/^\(TVK Code Skip End Token *:\).*/\1 FIXME/' \
             -e 's/^\(TVK Code Quality Skip Start Token *:\).*/\1 XXX/' \
             -e 's/^\(TVK Code Quality Skip End Token *:\).*/\1 HACK/' \
             -e 's/^\(Activate TVK code skip tokens *:\).*/\1 Yes/' "$1/tvk.cfg" ;;
    NOTICE)
      printf '%s\n' '# notices' 'UDQN_ID = 101' 'UDQN_PATTERN = TODO' \
        'UDQN_SUMMARY = a TODO remains' 'UDQN_MESSAGE = a TODO remains' >"$1/udqn.cfg"
      sed -i "s|^\(TVK user defined quality notice file *:\).*|\1 $1/udqn.cfg|" "$1/tvk.cfg" ;;
  esac
}
for kind in PLAIN SKIP NOTICE; do make_home "$ROOT/home-$kind" "$kind"; done

FAILED=0
RUNS=0
START_DAY=$(date +"%a %b %e")  # a run that passes midnight
run_one() {  # DIR JOBS KIND LIST SWITCHES...
  local dir=$1 jobs=$2 kind=$3 list=$4
  shift 4
  mkdir -p "$dir"
  local home="$ROOT/home-PLAIN"
  [ "$kind" = SKIP ] || [ "$kind" = NOTICE ] && home="$ROOT/home-$kind"
  cp -R "$home" "$dir/home"
  (
    cd "$dir" || exit 2
    export TVKHOME="$dir/home/"
    local extra=()
    [ "$kind" = WORK ] && extra=(-w"File dat work.dat" -w"create .")
    [ "$kind" = OUT ] && extra=(-O"report.out")
    TVKJOBS=$jobs "$TVK" "$@" "${extra[@]}" -F"$list" >stdout 2>stderr
    echo $? >status
  )
  # The configuration texts name the home, which differs by run, and the
  # headers the time of the run.
  local today f
  today=$(date +"%a %b %e")
  for f in "$dir/stdout" "$dir/stderr" "$dir/report.out"; do
    [ -f "$f" ] && sed -i -E -e "s|$dir|@DIR@|g" \
      -e "s/(${today}|${START_DAY}) [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}/@NOW@/g" "$f"
  done
  # A work file's fourth line is the time it was made.
  for f in "$dir"/*.dat; do [ -f "$f" ] && sed -i '4s/.*/@TIME@/' "$f"; done
  return 0
}

compare() {  # INPUT LIST
  local input=$1 list=$2 set form jobs
  for set in "${SETS[@]}"; do
    local kind=PLAIN words=($set)
    case ${words[0]:-} in SKIP|NOTICE|WORK|OUT) kind=${words[0]}; words=("${words[@]:1}") ;; esac
    for form in $FORMS; do
      local fsw=()
      case $form in H) fsw=(-H) ;; C) fsw=(-C) ;; X) fsw=(-X) ;; esac
      local tag
      tag=$(echo "$form $set" | tr -c 'A-Za-z0-9\n' '_')
      local base="$ROOT/run/$tag"
      rm -rf "$base"
      run_one "$base/j1" 1 "$kind" "$list" "${fsw[@]}" "${words[@]}"
      for jobs in $JOBS; do
        run_one "$base/j$jobs" "$jobs" "$kind" "$list" "${fsw[@]}" "${words[@]}"
        RUNS=$((RUNS + 1))
        rm -rf "$base/j1/home" "$base/j$jobs/home"
        if ! diff -r -q "$base/j1" "$base/j$jobs" >"$base/diff$jobs" 2>&1; then
          FAILED=$((FAILED + 1))
          echo "DIFFERS: $input [$form $set] TVKJOBS=$jobs:"
          head -5 "$base/diff$jobs" | sed 's/^/    /'
          [ "$KEEP" = 1 ] && echo "    kept in $base"
        else
          rm -rf "$base/j$jobs"
        fi
      done
      [ "$KEEP" = 1 ] || { [ -z "$(ls "$base" | grep -v '^j1$\|^diff')" ] && rm -rf "$base"; }
    done
  done
}

for input in "$@"; do
  if [ -d "$input" ]; then
    list="$ROOT/list-$(basename "$input").lst"
    find "$(readlink -f "$input")" -type f \( -name '*.c' -o -name '*.h' -o -name '*.cc' \
      -o -name '*.cpp' -o -name '*.hpp' -o -name '*.java' -o -name '*.cs' \) | sort >"$list"
  else
    # The runs start in directories of their own: the list's relative paths
    # name files beside the list.
    list="$ROOT/list-$(basename "$input")"
    awk -v d="$(cd "$(dirname "$input")" && pwd)" \
      '/^[ \t]*($|[#%\/-])/ { print; next } { print d "/" $0 }' "$input" >"$list"
  fi
  echo "== $input: $(wc -l <"$list") files"
  compare "$input" "$list"
done
echo "== $RUNS comparisons, $FAILED differ"
[ "$FAILED" = 0 ]
