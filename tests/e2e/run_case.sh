#!/usr/bin/env bash
# Runs one end-to-end case of tvk and compares its output byte for byte.
#
#   run_case.sh TVK CASE_DIR
#
# A case folder holds:
#   cmd              bash commands run with $TVK set to the tvk executable; their
#                    standard output is the case's output
#   expected         the expected output
#   expected_stderr  the expected standard error of cmd (default: nothing)
#   status           the expected exit status of cmd (default 0)
#   fixtures/        files copied into the working directory (mtime set to
#                    2001-02-03 04:05:06 UTC unless cmd touches them itself)
#   home/            files copied into TVKHOME before the run
#
# The run happens in /tmp/tvk-e2e/<case>/work with TVKHOME=/tmp/tvk-e2e/<case>/home/,
# TZ=UTC and none of the other tvk variables set, so paths in reports are stable.
# The compile date and the run date of report headers and today's date and
# time in the program's own format are masked, in both outputs.
# With TVK_E2E_UPDATE=1 the expected files are rewritten instead of compared.
set -u
TVK=$(readlink -f "$1")
CASE_DIR=$(readlink -f "$2")
NAME=$(basename "$CASE_DIR")
ROOT=/tmp/tvk-e2e/$NAME
# Several builds may run the same case at once: the folder is the case's own,
# so runs of one case take turns.
mkdir -p /tmp/tvk-e2e
exec 9>"/tmp/tvk-e2e/$NAME.lock"
flock 9
rm -rf "$ROOT"
mkdir -p "$ROOT/work" "$ROOT/home"
if [ -d "$CASE_DIR/fixtures" ]; then
  cp -R "$CASE_DIR/fixtures/." "$ROOT/work/"
  find "$ROOT/work" -exec touch -h -d "2001-02-03 04:05:06 UTC" {} + 2>/dev/null
fi
if [ -d "$CASE_DIR/home" ]; then
  cp -R "$CASE_DIR/home/." "$ROOT/home/"
fi

unset POSIXLY_CORRECT TVKDEBUG TVKCFGHOME TVKCLASSMF
export TZ=UTC LC_ALL=C TVKHOME="$ROOT/home/" TVK
cd "$ROOT/work" || exit 2

ACTUAL="$ROOT/actual"
bash "$CASE_DIR/cmd" >"$ACTUAL.raw" 2>"$ROOT/stderr"
STATUS=$?

# Mask what changes from run to run, in the program's own formats only: the
# compile date after "Build Date" ("Mmm dd yyyy"), the run date after "Run
# Date" ("Mmm dd, yyyy") and today's date and time as ctime writes it; and
# the path of the executable, which messages name, as "tvk".
TVK_RE=$(printf '%s' "$TVK" | sed 's/[][\.*^$#]/\\&/g')
MONTH='(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)'
TODAY=$(date -u +"%a %b %e")
mask() {
  sed -E \
    -e "s/(Build Date(<\/font><\/b>)?  : (<b>)?)${MONTH} [ 0-9][0-9] [0-9]{4}/\1@BUILD_DATE@/g" \
    -e "s/(Run Date(<\/font><\/b>)?: )${MONTH} [0-9]{2}, [0-9]{4}/\1@RUN_DATE@/g" \
    -e "s/${TODAY} [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}/@NOW@/g" \
    -e "s#${TVK_RE}#tvk#g" \
    "$1" >"$2"
}
mask "$ACTUAL.raw" "$ACTUAL"
# A coverage build's run-time notes on its counter files (which a run as
# another user cannot write) are not the program's.
grep -Ev '^(libgcov profiling error|profiling):' "$ROOT/stderr" >"$ROOT/stderr.own"
mask "$ROOT/stderr.own" "$ROOT/stderr.masked"

WANT_STATUS=0
[ -f "$CASE_DIR/status" ] && WANT_STATUS=$(tr -d ' \n' <"$CASE_DIR/status")

if [ "${TVK_E2E_UPDATE:-0}" = 1 ]; then
  cp "$ACTUAL" "$CASE_DIR/expected"
  if [ -s "$ROOT/stderr.masked" ]; then
    cp "$ROOT/stderr.masked" "$CASE_DIR/expected_stderr"
  else
    rm -f "$CASE_DIR/expected_stderr"
  fi
  if [ "$STATUS" != 0 ]; then echo "$STATUS" >"$CASE_DIR/status"; else rm -f "$CASE_DIR/status"; fi
  echo "updated $NAME (status $STATUS)"
  exit 0
fi

FAIL=0
if [ "$STATUS" != "$WANT_STATUS" ]; then
  echo "FAIL $NAME: exit status $STATUS, expected $WANT_STATUS"
  FAIL=1
fi
if ! cmp -s "$ACTUAL" "$CASE_DIR/expected"; then
  echo "FAIL $NAME: output differs (actual in $ACTUAL)"
  diff -u "$CASE_DIR/expected" "$ACTUAL" | head -60
  FAIL=1
fi
WANT_STDERR=/dev/null
[ -f "$CASE_DIR/expected_stderr" ] && WANT_STDERR="$CASE_DIR/expected_stderr"
if ! cmp -s "$ROOT/stderr.masked" "$WANT_STDERR"; then
  echo "FAIL $NAME: standard error differs (actual in $ROOT/stderr.masked)"
  diff -u "$WANT_STDERR" "$ROOT/stderr.masked" | head -60
  FAIL=1
fi
exit $FAIL
