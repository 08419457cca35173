#!/usr/bin/env bash
# Builds the four deliverables of tvk and puts them under dist/:
#   dist/tvk-x86_64          x86-64, dynamically linked (C library, PCRE2)
#   dist/tvk-x86_64-static   x86-64, statically linked
#   dist/tvk-i386            i386, dynamically linked
#   dist/tvk-i386-static     i386, statically linked
# One Release build directory per architecture, build/dist/x86_64 and
# build/dist/i386 (no tests), compiles the sources once and links both the
# dynamic program (target tvk) and the static one (target tvk-static) from the
# same objects. The i386 builds use cmake/i386-linux-gnu.cmake; their tools
# and libraries come with `scripts/deps.sh --ci`.
#
#   dist.sh [NAME...]     build only the named deliverables (e.g. i386-static)
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=${JOBS:-$(nproc)}
ALL="x86_64 x86_64-static i386 i386-static"
NAMES=${*:-$ALL}

arch_of() {
  case "$1" in
    x86_64 | x86_64-static) echo x86_64 ;;
    i386 | i386-static) echo i386 ;;
    *) echo "dist.sh: unknown deliverable '$1' (one of: $ALL)" >&2; return 1 ;;
  esac
}
options_for() {  # ARCH
  case "$1" in
    x86_64) echo "" ;;
    i386) echo "-DCMAKE_TOOLCHAIN_FILE=$ROOT/cmake/i386-linux-gnu.cmake" ;;
  esac
}
target_of() {  # NAME
  case "$1" in *-static) echo tvk-static ;; *) echo tvk ;; esac
}

# ARCH NAME...: configures the architecture's directory, builds the targets
# of the named deliverables and copies each to dist/.
build_arch() {
  local arch=$1 dir=build/dist/$1 opts targets="" name
  shift
  opts=$(options_for "$arch")
  for name in "$@"; do targets="$targets $(target_of "$name")"; done
  # shellcheck disable=SC2086
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DTVK_BUILD_TESTS=OFF -DTVK_STATIC=OFF $opts &&
    cmake --build "$dir" --target $targets -j"$JOBS" || return 1
  for name in "$@"; do cp "$dir/$(target_of "$name")" "dist/tvk-$name" || return 1; done
}

# The deliverables of each architecture, in the order named.
declare -A WANT=()
for name in $NAMES; do
  arch=$(arch_of "$name") || exit 1
  WANT[$arch]="${WANT[$arch]:-} $name"
done

# The architectures build side by side, each into its own log.
mkdir -p dist build/dist
pids=""
for arch in "${!WANT[@]}"; do
  # shellcheck disable=SC2086
  for name in ${WANT[$arch]}; do rm -f "dist/tvk-$name"; done
  echo "== building${WANT[$arch]} in build/dist/$arch (log: build/dist/$arch.log)"
  # shellcheck disable=SC2086
  build_arch "$arch" ${WANT[$arch]} >"build/dist/$arch.log" 2>&1 &
  pids="$pids $!:$arch"
done
failed=""
for p in $pids; do
  if ! wait "${p%%:*}"; then
    arch=${p#*:}
    echo "== the $arch build failed:"
    tail -40 "build/dist/$arch.log"
    failed="$failed $arch"
  fi
done
[ -z "$failed" ] || { echo "dist.sh: failed:$failed" >&2; exit 1; }
ls -l dist/
