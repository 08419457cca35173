#!/usr/bin/env bash
# The default number of threads against the serial run (TVKJOBS=1) over the
# same files: for each input, the plain run and the full analysis
# (-Ta -n -fa -c -o), the two runs alternated RUNS times, the median wall
# time of each, their ratio (default / serial) and the peak memory of each.
#
#   bench/default_jobs.sh [-t TVK] [-r RUNS] INPUT...
#
# INPUT: a list file (one source path a line, as -F reads it) or a directory
# (its .c .h .cc .cpp .hpp .java .cs files, sorted) or a single source file.
# TVK defaults to build/tvk beside this script's repository; RUNS to 5.
set -u
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
TVK=$HERE/../build/tvk
RUNS=5
while getopts "t:r:" o; do
  case $o in
    t) TVK=$OPTARG ;;
    r) RUNS=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { sed -n '2,12p' "$0"; exit 2; }
TVK=$(readlink -f "$TVK")
[ -x "$TVK" ] || { echo "tvk executable not found: $TVK" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time" >&2; exit 2; }

WORK=$(mktemp -d /tmp/tvk-default-jobs.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
export TVKHOME=$WORK/home/ LC_ALL=C TZ=UTC
unset TVKCFGHOME TVKDEBUG TVKCLASSMF TVKREPARSE
mkdir -p "$WORK/home"
(cd "$WORK/home" && "$TVK" /dev/null >/dev/null 2>&1)

# One run: prints "<seconds> <peak KB>".
one() {  # JOBS LIST SWITCHES...
  local jobs=$1 list=$2 t0 t1 rss
  shift 2
  t0=$(date +%s%N)
  if [ "$jobs" = default ]; then
    env -u TVKJOBS /usr/bin/time -o "$WORK/time" -f '%M' "$TVK" "$@" -F"$list" -O"$WORK/r.txt" \
      >/dev/null 2>&1
  else
    TVKJOBS=$jobs /usr/bin/time -o "$WORK/time" -f '%M' "$TVK" "$@" -F"$list" -O"$WORK/r.txt" \
      >/dev/null 2>&1
  fi
  t1=$(date +%s%N)
  rss=$(tail -1 "$WORK/time")
  echo "$(((t1 - t0) / 1000)) $rss"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

printf '%-22s %-5s %10s %10s %7s %10s %10s\n' input run default_s serial_s ratio def_MB ser_MB
for input in "$@"; do
  name=$(basename "$input")
  list="$WORK/$name.lst"
  if [ -d "$input" ]; then
    find "$(readlink -f "$input")" -type f \( -name '*.c' -o -name '*.h' -o -name '*.cc' \
      -o -name '*.cpp' -o -name '*.hpp' -o -name '*.java' -o -name '*.cs' \) | sort >"$list"
  elif [ -f "$input" ] && grep -qE '\.(c|h|cc|cpp|hpp|java|cs)$' <<<"$input"; then
    readlink -f "$input" >"$list"
  else
    list=$(readlink -f "$input")
  fi
  for mode in plain full; do
    sw=()
    [ "$mode" = full ] && sw=(-Ta -n -fa -c -o)
    one default "$list" "${sw[@]}" >/dev/null
    one 1 "$list" "${sw[@]}" >/dev/null
    d=() s=() dm=0 sm=0
    for ((i = 0; i < RUNS; i++)); do
      read -r t m < <(one default "$list" "${sw[@]}")
      d+=("$t")
      [ "$m" -gt "$dm" ] && dm=$m
      read -r t m < <(one 1 "$list" "${sw[@]}")
      s+=("$t")
      [ "$m" -gt "$sm" ] && sm=$m
    done
    D=$(printf '%s\n' "${d[@]}" | median)
    S=$(printf '%s\n' "${s[@]}" | median)
    awk -v n="$name" -v m="$mode" -v d="$D" -v s="$S" -v dm="$dm" -v sm="$sm" 'BEGIN {
      printf "%-22s %-5s %10.4f %10.4f %7.2f %10.1f %10.1f\n", n, m, d / 1e6, s / 1e6,
             (s > 0 ? d / s : 0), dm / 1024, sm / 1024
    }'
  done
done
