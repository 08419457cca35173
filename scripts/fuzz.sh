#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (build/fuzz: -DTVK_FUZZ=ON,
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer) and runs
# each for a bounded time, side by side. A crash, a sanitizer report, a leak,
# a hang (over 10 s for one input) or an exit from inside tvk fails the run;
# the input that caused it is kept as build/fuzz/artifacts/<target>/crash-*
# (or timeout-*, leak-*) and replayed with: build/fuzz/<target>_fuzz FILE
#
#   fuzz.sh [--time SECONDS] [--seed N] [--build-only] [TARGET...]
#       TARGET: parser, config, listfile, udqn, workfile (default: all); SECONDS default 30
#       N: libFuzzer's random seed (default: a new one each run); a fixed seed
#       makes a run from the same corpus take mostly the same path
#
# The corpus each target grows is kept in build/fuzz/corpus/<target> and used
# again by the next run; fuzz/corpus/<target> holds the seeds.
set -u
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=${JOBS:-$(nproc)}
TIME=30
BUILD_ONLY=0
SEED=""
TARGETS=""
while [ $# -gt 0 ]; do
  case "$1" in
    --time) TIME=$2; shift 2 ;;
    --time=*) TIME=${1#--time=}; shift ;;
    --seed) SEED=$2; shift 2 ;;
    --seed=*) SEED=${1#--seed=}; shift ;;
    --build-only) BUILD_ONLY=1; shift ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) TARGETS="$TARGETS $1"; shift ;;
  esac
done
if [ -z "$TARGETS" ]; then
  for f in fuzz/*_fuzz.cpp; do t=$(basename "$f" _fuzz.cpp); TARGETS="$TARGETS $t"; done
fi

CXX_FUZZ=$(command -v clang++-14 || command -v clang++) || { echo "fuzz.sh: clang++ is missing (scripts/deps.sh --ci)" >&2; exit 1; }
DIR=$ROOT/build/fuzz
mkdir -p "$DIR"
# Several runs of this script may share the build directory: they build in
# turn.
(
  flock 9
  cmake -S . -B "$DIR" -DCMAKE_CXX_COMPILER="$CXX_FUZZ" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTVK_FUZZ=ON -DTVK_WERROR=OFF >/dev/null || exit 1
  # shellcheck disable=SC2086
  cmake --build "$DIR" -j"$JOBS" --target $(for t in $TARGETS; do echo "${t}_fuzz"; done) || exit 1
) 9>"$DIR.lock" || exit 1
[ "$BUILD_ONLY" = 1 ] && exit 0

SYMBOLIZER=$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1${SYMBOLIZER:+:external_symbolizer_path=$SYMBOLIZER}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# Each target of this run makes its sandbox (the files it analyses) in a
# directory of its own under build/fuzz/tmp, removed when the run ends, so
# that runs at the same time, of the same target or of others, never remove
# each other's sandboxes. Every path below is absolute, as the targets change
# directory into their sandbox.
mkdir -p "$DIR/tmp"
SANDBOXES=""
trap 'for d in $SANDBOXES; do rm -rf "$d"; done' EXIT
pids=""
for t in $TARGETS; do
  mkdir -p "$DIR/corpus/$t" "$DIR/artifacts/$t"
  box=$(mktemp -d "$DIR/tmp/$t.XXXXXX") || exit 1
  SANDBOXES="$SANDBOXES $box"
  seeds=""
  [ -d "fuzz/corpus/$t" ] && seeds="$ROOT/fuzz/corpus/$t"
  dict=""
  [ -f "fuzz/$t.dict" ] && dict="-dict=$ROOT/fuzz/$t.dict"
  echo "== fuzzing $t for ${TIME}s (log: build/fuzz/$t.log)"
  # shellcheck disable=SC2086
  TMPDIR="$box" "$DIR/${t}_fuzz" -max_total_time="$TIME" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    ${SEED:+-seed="$SEED"} -artifact_prefix="$DIR/artifacts/$t/" $dict "$DIR/corpus/$t" $seeds >"$DIR/$t.log" 2>&1 &
  pids="$pids $!:$t"
done
STATUS=0
for p in $pids; do
  t=${p#*:}
  if wait "${p%%:*}"; then
    echo "ok   $t: $(grep -E '^stat::number_of_executed_units' "$DIR/$t.log" | awk '{print $2}') runs," \
         "corpus $(find "$DIR/corpus/$t" -type f | wc -l) inputs"
  else
    echo "FAIL $t (log: build/fuzz/$t.log):"
    grep -v -E '^#[0-9]+\s' "$DIR/$t.log" | tail -60
    ls -l "$DIR/artifacts/$t/"
    STATUS=1
  fi
done
exit $STATUS
