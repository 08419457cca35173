#!/usr/bin/env bash
# Builds tvk with ThreadSanitizer (build/tsan, -DTVK_TSAN=ON) and runs the
# end-to-end cases, whose runs of several files are parsed on worker threads
# (TVKJOBS=4 unless set), the crossing-state case on 2, 4 and 8 threads and
# with every file parsed again. Any report fails the run; the reports are
# kept in build/tsan-logs/.
#
#   tsan.sh [CTEST ARGS...]     e.g. tsan.sh -R parallel
set -u
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=${JOBS:-$(nproc)}
DIR=build/tsan
LOGS=$ROOT/build/tsan-logs
rm -rf "$LOGS"
mkdir -p "$LOGS"
export TSAN_OPTIONS="halt_on_error=1:exitcode=66:log_path=$LOGS/report:second_deadlock_stack=1"
export TVKJOBS=${TVKJOBS:-4}

# Only the program is instrumented: the unit tests run no threads.
cmake -S . -B "$DIR" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DTVK_TSAN=ON \
  -DTVK_WERROR=OFF >/dev/null || exit 1
cmake --build "$DIR" -j"$JOBS" --target tvk || exit 1
ctest --test-dir "$DIR" --output-on-failure -j"$JOBS" -R '^e2e\.' "$@"
STATUS=$?

REPORTS=$(find "$LOGS" -type f | sort)
if [ -n "$REPORTS" ]; then
  echo "tsan: ThreadSanitizer reports:"
  for f in $REPORTS; do echo "--- $f"; head -80 "$f"; done
  STATUS=1
else
  echo "tsan: no ThreadSanitizer report"
fi
exit $STATUS
