# The Linux kernel tree of the kernel benchmarks (sourced, not run): sets
# BENCH_DIR (the directory the paths of the list are relative to), LIST (the
# sorted list of the tree's .c and .h files) and WORK (a scratch folder).
#
# With TVK_KERNEL_LIST set, that list is used as it stands, its paths relative
# to its own directory. Otherwise Debian's linux-source-6.1 package is
# installed with apt-get when missing (as root or through sudo) and unpacked
# once under $TVK_BENCH_DIR (default /var/tmp/tvk-bench), outside the
# repository, and the list is written there.
PKG=linux-source-6.1
WORK=${TVK_BENCH_DIR:-/var/tmp/tvk-bench}/work
if [ -n "${TVK_KERNEL_LIST:-}" ]; then
  LIST=$(readlink -f "$TVK_KERNEL_LIST")
  BENCH_DIR=$(dirname "$LIST")
else
  BENCH_DIR=${TVK_BENCH_DIR:-/var/tmp/tvk-bench}
  TARBALL=/usr/src/$PKG.tar.xz
  TREE=$BENCH_DIR/$PKG
  LIST=$BENCH_DIR/files.lst

  as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
  }

  if [ ! -x /usr/bin/time ] || [ ! -f "$TARBALL" ]; then
    echo "Installing $PKG and time with apt-get ..." >&2
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$PKG" time >/dev/null
  fi

  mkdir -p "$BENCH_DIR"
  if [ ! -f "$TREE/.unpacked" ]; then
    echo "Unpacking $TARBALL into $BENCH_DIR ..." >&2
    rm -rf "$TREE"
    tar -C "$BENCH_DIR" -xJf "$TARBALL"
    touch "$TREE/.unpacked"
  fi

  if [ ! -s "$LIST" ] || [ "$TREE/.unpacked" -nt "$LIST" ]; then
    (cd "$BENCH_DIR" && find "$PKG" -type f \( -name '*.c' -o -name '*.h' \) | LC_ALL=C sort) >"$LIST"
  fi
fi
mkdir -p "$WORK"
