#!/usr/bin/env bash
# Times the full analysis (functions, complexity, classes, notices and every
# totals report) over the C sources of a Linux kernel tree against `wc -l` of
# the same files, then the insertion of a million functions under each sort
# key.
#
#   bench/functions.sh [TVK] [RUNS]
#
# TVK   the tvk executable (default: build/tvk beside this script's repository)
# RUNS  timed runs of each command; the median is reported (default 3)
#
# The kernel tree and its file list are the ones bench/kernel.sh prepares
# under $TVK_BENCH_DIR (default /var/tmp/tvk-bench); run that script once first.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
TVK=$(readlink -f "${1:-$HERE/../build/tvk}")
RUNS=${2:-3}
BENCH_DIR=${TVK_BENCH_DIR:-/var/tmp/tvk-bench}
LIST=$BENCH_DIR/files.lst
WORK=$BENCH_DIR/work-functions

[ -x "$TVK" ] || { echo "tvk executable not found: $TVK" >&2; exit 2; }
[ -s "$LIST" ] || { echo "no file list: run bench/kernel.sh first" >&2; exit 2; }
mkdir -p "$WORK"
cd "$BENCH_DIR"
export TVKHOME=$WORK/
unset TVKCFGHOME TVKDEBUG TVKCLASSMF POSIXLY_CORRECT

. "$HERE/timing.sh"

wc_cmd() { tr '\n' '\0' <"$LIST" | xargs -0 wc -l >/dev/null; }
export -f wc_cmd
export LIST

time_against wc_cmd -Ta -n -fa -c -o -F"$LIST" -O"$WORK/report.txt"
WC=$REF_T TVKT=$TVK_T RSS=$TVK_RSS
awk -v wc="$WC" -v tvk="$TVKT" -v rss="$RSS" -v runs="$RUNS" 'BEGIN {
  printf "runs                 %d (medians)\n", runs
  printf "wc -l seconds        %.2f\n", wc
  printf "full analysis secs   %.2f\n", tvk
  printf "ratio tvk/wc         %.2f\n", (wc > 0 ? tvk / wc : 0)
  printf "peak memory          %.1f MB\n", rss / 1024
}'

# A million one-line functions of random names and sizes, inserted under
# each sort key, ascending and descending.
MILLION=$WORK/million.c
if [ ! -s "$MILLION" ]; then
  awk 'BEGIN { srand(1); for (i = 0; i < 1000000; i++) {
      n = int(rand() * 4); body = ""; for (j = 0; j < n; j++) body = body " x;"
      printf "int f%07d(int a) {%s }\n", int(rand() * 10000000), body } }' >"$MILLION"
fi
for key in 0 1 2 3 4 5 6 7 8 9 10; do
  for dir in "" d; do
    read -r t m < <(measure "$TVK" -fa -k$key ${dir:+-kd} -Tf "$MILLION" -O"$WORK/million.txt")
    printf 'million functions -k%-2s %-2s %6.2f s %7.1f MB\n' "$key" "$dir" "$t" "$(echo "$m" | awk '{ print $1 / 1024 }')"
  done
done
