#!/usr/bin/env bash
# check.sh itself: on a small tree of the same folders it passes the
# includes that go down and refuses each one that goes up (and a folder that
# is no layer), whatever form the include takes.
#
#   tests/layering/self_test.sh CHECK_SH
set -u
check=${1:?usage: self_test.sh CHECK_SH}
root=$(mktemp -d /tmp/tvk-layering.XXXXXX)
trap 'rm -rf "$root"' EXIT
fail=0

# A tree whose every layer includes each layer below it.
fresh() {
  rm -rf "$root/src"
  mkdir -p "$root/src"
  local prev=()
  for layer in core analysis report diff app; do
    mkdir -p "$root/src/$layer"
    {
      echo "#pragma once"
      for p in "${prev[@]}"; do echo "#include \"$p/$p.h\""; done
    } >"$root/src/$layer/$layer.h"
    echo "#include \"$layer/$layer.h\"" >"$root/src/$layer/$layer.cpp"
    prev+=("$layer")
  done
  echo '#include "app/app.h"' >"$root/src/main.cpp"
}

expect() {  # status, what
  local got
  bash "$check" "$root/src" >"$root/out" 2>&1
  got=$?
  if [ "$got" != "$1" ]; then
    echo "$2: status $got, expected $1"
    sed 's/^/    /' "$root/out"
    fail=1
  fi
}

fresh
expect 0 "the tree as it stands"

# Each include against the layers, in each form of an include line.
plants=(
  "core/core.cpp|#include \"analysis/analysis.h\""
  "core/core.h|#include <app/app.h>"
  "analysis/analysis.cpp|#include \"report/report.h\""
  "analysis/analysis.h|  #  include \"diff/diff.h\""
  "analysis/analysis.cpp|#include \"../app/app.h\""
  "report/report.cpp|#include \"diff/diff.h\""
  "report/report.h|#include \"app/app.h\""
  "diff/diff.cpp|#include \"app/app.h\""
  "main.cpp|#include \"core/core.h\""
)
for plant in "${plants[@]}"; do
  fresh
  echo "${plant#*|}" >>"$root/src/${plant%%|*}"
  expect 1 "planted in ${plant%%|*}: ${plant#*|}"
done

fresh
mkdir -p "$root/src/extra"
expect 1 "a folder that is no layer"

[ "$fail" = 0 ] && echo "layering self-test: every plant refused"
exit "$fail"
