#!/usr/bin/env bash
# Builds tvk and its tests with AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer (build/sanitize, -DTVK_SANITIZE=ON) and runs the whole test
# suite, unit and end-to-end. Every sanitizer report ends the process that
# raised it (halt_on_error, -fno-sanitize-recover=all, exit status 86) and is
# also kept in build/sanitize-logs/; any report there fails the run, even one
# from a test that expected a non-zero exit status.
#
# With --thread: tvk built with ThreadSanitizer (build/tsan, -DTVK_TSAN=ON)
# runs the end-to-end cases, whose runs of several files are parsed on worker
# threads (TVKJOBS=4 unless set); reports are kept in build/tsan-logs/. The
# unit tests are not built here (the few that start worker threads run under
# the other sanitizers above).
#
#   sanitize.sh [--thread] [CTEST ARGS...]     e.g. sanitize.sh -R Llist
set -u
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=${JOBS:-$(nproc)}
KIND=sanitize
if [ "${1:-}" = --thread ]; then
  KIND=tsan
  shift
fi
DIR=build/$KIND
LOGS=$ROOT/build/$KIND-logs
rm -rf "$LOGS"
mkdir -p "$LOGS"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:exitcode=86:log_path=$LOGS/report:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=86:log_path=$LOGS/report"
export LSAN_OPTIONS="exitcode=86"
export TSAN_OPTIONS="halt_on_error=1:exitcode=66:log_path=$LOGS/report:second_deadlock_stack=1"

# -O1 keeps the instrumented tests quick; line tables (-g1) are enough for
# the reports' stack traces. Warnings are not errors here: the native build
# holds the code to -Werror, and the instrumentation can make the compiler
# warn falsely.
if [ "$KIND" = tsan ]; then
  export TVKJOBS=${TVKJOBS:-4}
  OPTION=-DTVK_TSAN=ON
  TARGET=(--target tvk)
  TESTS=(-R '^e2e\.')
else
  OPTION=-DTVK_SANITIZE=ON
  TARGET=()
  TESTS=()
fi
cmake -S . -B "$DIR" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" "$OPTION" \
  -DTVK_WERROR=OFF >/dev/null || exit 1
cmake --build "$DIR" -j"$JOBS" "${TARGET[@]}" || exit 1
ctest --test-dir "$DIR" --output-on-failure -j"$JOBS" "${TESTS[@]}" "$@"
STATUS=$?

REPORTS=$(find "$LOGS" -type f | sort)
if [ -n "$REPORTS" ]; then
  echo "$KIND: sanitizer reports:"
  for f in $REPORTS; do echo "--- $f"; head -80 "$f"; done
  STATUS=1
else
  echo "$KIND: no sanitizer report"
fi
exit $STATUS
