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
# $TVK_BENCH_DIR (default /var/tmp/tvk-bench), outside the repository.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
TVK=$(readlink -f "${1:-$HERE/../build/tvk}")
RUNS=${2:-3}
BENCH_DIR=${TVK_BENCH_DIR:-/var/tmp/tvk-bench}
PKG=linux-source-6.1
TARBALL=/usr/src/$PKG.tar.xz
TREE=$BENCH_DIR/$PKG
LIST=$BENCH_DIR/files.lst
WORK=$BENCH_DIR/work

[ -x "$TVK" ] || { echo "tvk executable not found: $TVK" >&2; exit 2; }

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

if [ ! -x /usr/bin/time ] || [ ! -f "$TARBALL" ]; then
  echo "Installing $PKG and time with apt-get ..." >&2
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$PKG" time >/dev/null
fi

mkdir -p "$BENCH_DIR" "$WORK"
if [ ! -f "$TREE/.unpacked" ]; then
  echo "Unpacking $TARBALL into $BENCH_DIR ..." >&2
  rm -rf "$TREE"
  tar -C "$BENCH_DIR" -xJf "$TARBALL"
  touch "$TREE/.unpacked"
fi

if [ ! -s "$LIST" ] || [ "$TREE/.unpacked" -nt "$LIST" ]; then
  (cd "$BENCH_DIR" && find "$PKG" -type f \( -name '*.c' -o -name '*.h' \) | LC_ALL=C sort) >"$LIST"
fi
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
