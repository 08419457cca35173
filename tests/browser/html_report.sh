#!/usr/bin/env bash
# Renders the HTML report of a real source tree in headless Chromium and looks
# for the report's figures in the rendered page.
#
#   html_report.sh TVK SOURCE_DIR
#
# The figures are taken from the text report of the same files: the project
# line counts (the line before the averages line) and the file counts must
# appear, as a reader sees them, in the page that Chromium rendered. The
# HTML report must also be well-formed XHTML. Exits 77 (skipped) when
# Chromium is not installed.
set -u
TVK=$(readlink -f "$1")
SRC=$(readlink -f "$2")
CHROMIUM=${TVK_CHROMIUM:-/usr/bin/chromium}
if [ ! -x "$CHROMIUM" ]; then
  echo "SKIP: Chromium is not installed at $CHROMIUM; the browser test does not run"
  exit 77
fi

WORK=$(mktemp -d /tmp/tvk-browser.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/home" "$WORK/profile"
unset POSIXLY_CORRECT TVKDEBUG TVKCFGHOME TVKCLASSMF
export TZ=UTC LC_ALL=C TVKHOME="$WORK/home/"

cd "$SRC" || exit 2
mapfile -t FILES < <(find . -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort)
if [ "${#FILES[@]}" -lt 2 ]; then
  echo "FAIL: no source files under $SRC"
  exit 1
fi

"$TVK" -H "${FILES[@]}" >"$WORK/report.html" 2>"$WORK/html.err"
"$TVK" "${FILES[@]}" >"$WORK/report.txt" 2>"$WORK/text.err"

FAIL=0
fail() {
  echo "FAIL: $*"
  FAIL=1
}

if command -v xmllint >/dev/null 2>&1; then
  xmllint --noout --nonet "$WORK/report.html" 2>"$WORK/xmllint.err" ||
    fail "the HTML report is not well-formed: $(head -5 "$WORK/xmllint.err")"
fi

timeout 120 "$CHROMIUM" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$WORK/profile" --dump-dom "file://$WORK/report.html" \
  >"$WORK/dom.html" 2>"$WORK/chromium.err"
[ -s "$WORK/dom.html" ] || { echo "FAIL: Chromium rendered nothing"; tail -5 "$WORK/chromium.err"; exit 1; }

# What a reader sees: the rendered page without its tags, entities decoded.
sed -e 's/<[^>]*>//g' -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&quot;/"/g' -e "s/&apos;/'/g" \
  -e "s/&#39;/'/g" -e 's/&amp;/\&/g' "$WORK/dom.html" >"$WORK/dom.txt"

grep -q '<title>Tavrosk 7.75</title>' "$WORK/dom.html" || fail "the page title is missing"
grep -qF 'for C, C++, C# and Java' "$WORK/dom.txt" || fail "the product line is missing"

# The project line counts: the line before the averages line of the text report.
PROJECT_LOC=$(grep -B1 '^  Average per File, metric/' "$WORK/report.txt" | head -1)
AVERAGES=$(grep '^  Average per File, metric/' "$WORK/report.txt" | head -1)
TOTAL_FILES=$(grep 'Total File Count' "$WORK/report.txt" | head -1)
[ -n "$PROJECT_LOC" ] || fail "the text report has no project line counts"
[ -n "$TOTAL_FILES" ] || fail "the text report has no file counts"
LOC=$(sed -E 's/^  LOC ([0-9]+) .*/\1/' <<<"$PROJECT_LOC")
[ "${LOC:-0}" -gt 0 ] 2>/dev/null || fail "the project LOC is not above 0: $PROJECT_LOC"
NFILES=$(sed -E 's/.*Total File Count[ .]*: *([0-9]+).*/\1/' <<<"$TOTAL_FILES")
[ "${NFILES:-0}" = "${#FILES[@]}" ] || fail "Total File Count $NFILES, expected ${#FILES[@]}"

grep -qxF -- "$PROJECT_LOC" "$WORK/dom.txt" || fail "rendered page lacks: $PROJECT_LOC"
grep -qxF -- "$AVERAGES" "$WORK/dom.txt" || fail "rendered page lacks: $AVERAGES"
grep -qF -- "Total File Count ......: $(printf '%10d' "$NFILES")" "$WORK/dom.txt" ||
  fail "rendered page lacks the total file count $NFILES"

# Every file's heading and line counts, in the order of the text report.
awk '/^  File: /{name=$0} /^  LOC /{if (name != "") {print name; print $0; name=""}}' \
  "$WORK/report.txt" >"$WORK/file_lines.txt"
awk '/^  File: /{name=$0} /^  LOC /{if (name != "") {print name; print $0; name=""}}' \
  "$WORK/dom.txt" >"$WORK/dom_file_lines.txt"
[ "$(grep -c '^  File: ' "$WORK/file_lines.txt")" = "${#FILES[@]}" ] ||
  fail "the text report has not one heading per file"
cmp -s "$WORK/file_lines.txt" "$WORK/dom_file_lines.txt" ||
  fail "the rendered file headings and line counts differ: $(diff "$WORK/file_lines.txt" "$WORK/dom_file_lines.txt" | head -6)"
LINES=$(awk '/^  LOC /{s += $NF} END {print s + 0}' "$WORK/file_lines.txt")
[ "$LINES" -gt 0 ] || fail "the files have no lines"

if [ "$FAIL" = 0 ]; then
  echo "PASS: ${#FILES[@]} files, $LINES lines, $LOC LOC, rendered by $("$CHROMIUM" --version 2>/dev/null | head -1)"
fi
exit $FAIL
