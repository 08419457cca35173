#!/usr/bin/env bash
# Times tvk with 1, 2, 4 and 8 worker threads (TVKJOBS) over the C sources of
# a Linux kernel tree against `wc -l` of the same files, for the plain run and
# the full analysis (-Ta -n -fa -c -o), and prints for each the median wall
# time, its ratio to `wc -l` and the peak memory.
#
#   bench/jobs.sh [TVK] [RUNS] [JOBS...]
#
# TVK   the tvk executable (default: build/tvk beside this script's repository)
# RUNS  timed runs of each command; the median is reported (default 3)
# JOBS  the thread counts (default 1 2 4 8)
#
# The tree is the one of kernel.sh (kernel_tree.sh: TVK_KERNEL_LIST, or
# Debian's linux-source-6.1 unpacked under $TVK_BENCH_DIR).
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
TVK=$(readlink -f "${1:-$HERE/../build/tvk}")
RUNS=${2:-3}
shift $(($# > 2 ? 2 : $#))
JOBS=("$@")
[ ${#JOBS[@]} -gt 0 ] || JOBS=(1 2 4 8)
[ -x "$TVK" ] || { echo "tvk executable not found: $TVK" >&2; exit 2; }

. "$HERE/kernel_tree.sh"
cd "$BENCH_DIR"
export TVKHOME=$WORK/
unset TVKCFGHOME TVKDEBUG TVKCLASSMF POSIXLY_CORRECT

. "$HERE/timing.sh"

wc_cmd() { tr '\n' '\0' <"$LIST" | xargs -0 wc -l >/dev/null; }
export -f wc_cmd
export LIST

printf '%-6s %-5s %9s %9s %7s %9s\n' run jobs wc_s tvk_s ratio peak_MB
for mode in plain full; do
  args=(-F"$LIST" -O"$WORK/report.txt")
  [ "$mode" = full ] && args=(-Ta -n -fa -c -o "${args[@]}")
  for jobs in "${JOBS[@]}"; do
    export TVKJOBS=$jobs
    time_against wc_cmd "${args[@]}"
    awk -v m="$mode" -v j="$jobs" -v w="$REF_T" -v t="$TVK_T" -v r="$TVK_RSS" 'BEGIN {
      printf "%-6s %-5s %9.2f %9.2f %7.2f %9.1f\n", m, j, w, t, (w > 0 ? t / w : 0), r / 1024
    }'
  done
done
