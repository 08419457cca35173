#!/usr/bin/env bash
# Walks a generated tree of 60,000 files (40,000 .c/.h, 20,000 others, in 600
# directories three levels deep) with the file-list builder and with find,
# and prints both times. Run from the worktree root after a Release build:
#   bash bench/walk_60k.sh [build-dir]
set -eu
BUILD=${1:-build}
ROOT=$(mktemp -d /tmp/tvk-walk-XXXXXX)
trap 'rm -rf "$ROOT"' EXIT
TREE=$ROOT/tree

python3 - "$TREE" <<'PY'
import os, sys
top = sys.argv[1]
n = 0
for a in range(6):
    for b in range(10):
        for c in range(10):
            d = os.path.join(top, f"mod{a}", f"pkg{b}", f"unit{c}")
            os.makedirs(d, exist_ok=True)
            for i in range(100):
                ext = ("c", "h", "txt")[i % 3]
                with open(os.path.join(d, f"f{i}.{ext}"), "w") as f:
                    f.write("x\n")
                n += 1
print(f"tree: {n} files")
PY

g++ -O2 -std=c++20 -Isrc bench/walk_bench.cpp "$BUILD/libtvkcore.a" -lpcre2-posix -lpcre2-8 \
  -o "$ROOT/walk_bench"

sync
# Warm the cache once so both tools read the same in-memory tree.
find "$TREE" >/dev/null

TIMEFORMAT='  %3R s elapsed, %3U s user, %3S s system'
for round in 1 2 3; do
  echo "round $round"
  echo " find (names only):"
  time find "$TREE" -type f >/dev/null
  echo " find with a name filter and the size and date of each match:"
  time find "$TREE" \( -name '*.c' -o -name '*.h' \) -printf '%s %T@ %p\n' >/dev/null
  echo " file-list walk (c,h):"
  time "$ROOT/walk_bench" "$TREE" c,h
done
echo "find matches: $(find "$TREE" \( -name '*.c' -o -name '*.h' \) | wc -l)"

if [ -x "$BUILD/tvk" ] && [ -n "${TVK_BENCH_CLI:-}" ]; then
  echo "tvk -Rl -r (whole program):"
  export TVKHOME=$ROOT/home/
  mkdir -p "$TVKHOME"
  time "$BUILD/tvk" -Rl "-rc,h $TREE" >"$ROOT/list.txt"
  echo "  listed: $(grep -c "^$TREE" "$ROOT/list.txt")"
fi
