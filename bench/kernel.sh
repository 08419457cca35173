#!/usr/bin/env bash
# Times tvk over the C sources of a Linux kernel tree against cat of the same
# files, and prints the ratio, tvk's throughput and its peak memory.
#
#   bench/kernel.sh [TVK] [RUNS]
#
# TVK   the tvk executable (default: build/tvk beside this script's repository)
# RUNS  timed runs of each command; the median is reported (default 3)
#
# The tree comes from Debian's linux-source-6.1 package, installed with apt-get
# when missing (as root or through sudo), and is unpacked once under
# $TVK_BENCH_DIR (default /var/tmp/tvk-bench), outside the repository; or
# TVK_KERNEL_LIST names a list of a tree's .c/.h files already there, each
# path relative to the list's own directory (see kernel_tree.sh).
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
TVK=$(readlink -f "${1:-$HERE/../build/tvk}")
RUNS=${2:-3}
[ -x "$TVK" ] || { echo "tvk executable not found: $TVK" >&2; exit 2; }

. "$HERE/kernel_tree.sh"
FILES=$(wc -l <"$LIST")
BYTES=$(cd "$BENCH_DIR" && tr '\n' '\0' <"$LIST" | xargs -0 stat -c %s | awk '{ s += $1 } END { print s }')

cd "$BENCH_DIR"
export TVKHOME=$WORK/
unset TVKCFGHOME TVKDEBUG TVKCLASSMF POSIXLY_CORRECT

. "$HERE/timing.sh"

cat_cmd() { tr '\n' '\0' <"$LIST" | xargs -0 cat >/dev/null; }
export -f cat_cmd
export LIST

time_against cat_cmd -F"$LIST" -O"$WORK/report.txt"
CAT=$REF_T TVKT=$TVK_T RSS=$TVK_RSS

awk -v files="$FILES" -v bytes="$BYTES" -v cat="$CAT" -v tvk="$TVKT" -v rss="$RSS" -v runs="$RUNS" 'BEGIN {
  printf "files            %d\n", files
  printf "bytes            %d (%.1f MB)\n", bytes, bytes / 1e6
  printf "runs             %d (medians)\n", runs
  printf "cat seconds      %.2f\n", cat
  printf "tvk seconds      %.2f\n", tvk
  printf "ratio tvk/cat    %.2f\n", (cat > 0 ? tvk / cat : 0)
  printf "tvk MB/s         %.1f\n", (tvk > 0 ? bytes / 1e6 / tvk : 0)
  printf "tvk peak memory  %.1f MB\n", rss / 1024
}'
