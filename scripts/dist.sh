#!/usr/bin/env bash
# Builds the four deliverables of tvk and puts them under dist/:
#   dist/tvk-x86_64          x86-64, dynamically linked (C library, PCRE2)
#   dist/tvk-x86_64-static   x86-64, statically linked
#   dist/tvk-i386            i386, dynamically linked
#   dist/tvk-i386-static     i386, statically linked
# Each is built in build/dist/<name> (Release, no tests). The i386 builds use
# cmake/i386-linux-gnu.cmake; their tools and libraries come with
# `scripts/deps.sh --ci`.
#
#   dist.sh [NAME...]     build only the named deliverables (e.g. i386-static)
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=${JOBS:-$(nproc)}
ALL="x86_64 x86_64-static i386 i386-static"
NAMES=${*:-$ALL}

options_for() {
  case "$1" in
    x86_64) echo "" ;;
    x86_64-static) echo "-DTVK_STATIC=ON" ;;
    i386) echo "-DCMAKE_TOOLCHAIN_FILE=$ROOT/cmake/i386-linux-gnu.cmake" ;;
    i386-static) echo "-DCMAKE_TOOLCHAIN_FILE=$ROOT/cmake/i386-linux-gnu.cmake -DTVK_STATIC=ON" ;;
    *) echo "dist.sh: unknown deliverable '$1' (one of: $ALL)" >&2; return 1 ;;
  esac
}

build_one() {
  local name=$1 dir=build/dist/$1 opts
  opts=$(options_for "$name") || return 1
  # shellcheck disable=SC2086
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DTVK_BUILD_TESTS=OFF $opts &&
    cmake --build "$dir" --target tvk -j"$JOBS" &&
    cp "$dir/tvk" "dist/tvk-$name"
}

# The builds run side by side, each into its own log.
mkdir -p dist build/dist
pids=""
for name in $NAMES; do
  rm -f "dist/tvk-$name"
  echo "== building tvk-$name in build/dist/$name (log: build/dist/$name.log)"
  build_one "$name" >"build/dist/$name.log" 2>&1 &
  pids="$pids $!:$name"
done
failed=""
for p in $pids; do
  if ! wait "${p%%:*}"; then
    name=${p#*:}
    echo "== tvk-$name failed to build:"
    tail -40 "build/dist/$name.log"
    failed="$failed $name"
  fi
done
[ -z "$failed" ] || { echo "dist.sh: failed:$failed" >&2; exit 1; }
ls -l dist/
