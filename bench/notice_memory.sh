#!/usr/bin/env bash
# Peak memory of a run that keeps every quality notice of a Linux kernel tree
# for the notice summary (-Tq: tens of millions of notices), and its time.
#
#   bench/notice_memory.sh [TVK] [SWITCHES]
#
# TVK       the tvk executable (default: build/tvk beside this script's repository)
# SWITCHES  the notice switches (default -Tq; -Ns keeps the same records)
#
# The tree is the one of kernel.sh (see kernel_tree.sh; TVK_KERNEL_LIST names
# a list already there). The report goes to a scratch file and is removed;
# its size and the number of notices it sums up are printed. One run: the
# peak memory is a firm figure, the time a rough one on a shared machine.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
TVK=$(readlink -f "${1:-$HERE/../build/tvk}")
SWITCHES=${2:--Tq}
[ -x "$TVK" ] || { echo "tvk executable not found: $TVK" >&2; exit 2; }

. "$HERE/kernel_tree.sh"
. "$HERE/timing.sh"
cd "$BENCH_DIR"
export TVKHOME=$WORK/
unset TVKCFGHOME TVKDEBUG TVKCLASSMF POSIXLY_CORRECT

# The configuration and macro files are made before the measured run (a run
# that makes the macro file loads no macro names).
"$TVK" -hs >/dev/null 2>&1 || true
REPORT=$WORK/notices.txt
read -r SECONDS_TAKEN RSS < <(measure "$TVK" $SWITCHES -F"$LIST" -O"$REPORT")
NOTICES=$(grep -m1 -o 'Total Quality Notices[.:] *[0-9]*' "$REPORT" | grep -o '[0-9]*$' || echo "?")
SIZE=$(stat -c %s "$REPORT")
rm -f "$REPORT"

awk -v files="$(wc -l <"$LIST")" -v sw="$SWITCHES" -v t="$SECONDS_TAKEN" -v rss="$RSS" \
  -v notices="$NOTICES" -v size="$SIZE" 'BEGIN {
  printf "files            %d\n", files
  printf "switches         %s\n", sw
  printf "notices          %s\n", notices
  printf "report           %.1f MB\n", size / 1e6
  printf "seconds          %.1f\n", t
  printf "peak memory      %.1f MB\n", rss / 1024
}'
