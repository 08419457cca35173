#!/usr/bin/env bash
# The direction of the source tree's dependencies, read from its #include
# lines: src/core includes nothing of src/analysis, src/report, src/diff or
# src/app, and only src/app and main.cpp include src/app's headers.
#
#   tests/layering/check.sh SRC_DIR
#
# Prints every include that goes the wrong way; the status is 1 when there is
# one, 0 otherwise.
set -u
src=${1:?usage: check.sh SRC_DIR}
[ -d "$src/core" ] || { echo "no $src/core" >&2; exit 2; }
found=0
report() {  # what, matches
  [ -n "$2" ] || return 0
  echo "$1:"
  echo "$2" | sed 's/^/    /'
  found=1
}
report "core includes a header of a layer above it" \
  "$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(analysis|report|diff|app)/' \
       "$src/core" --include='*.cpp' --include='*.h')"
report "a layer below the program includes a header of src/app" \
  "$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"app/' \
       "$src/core" "$src/analysis" "$src/report" "$src/diff" --include='*.cpp' --include='*.h')"
[ "$found" = 0 ] && echo "layering: every include goes down"
exit "$found"
