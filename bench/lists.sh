#!/usr/bin/env bash
# Times the record lists (sorted insertion and re-sorting) and the macro
# lookup at a million entries (bench/lists_bench.cpp), three rounds. Run from
# the worktree root after a Release build:
#   bash bench/lists.sh [build-dir] [records]
set -eu
BUILD=${1:-build}
RECORDS=${2:-1000000}
DIR=$(mktemp -d /tmp/tvk-lists-XXXXXX)
trap 'rm -rf "$DIR"' EXIT
g++ -O2 -std=c++20 -Isrc -Itests/unit bench/lists_bench.cpp "$BUILD/libtvkapp.a" "$BUILD/libtvkdiff.a" \
  "$BUILD/libtvkreport.a" "$BUILD/libtvkanalysis.a" "$BUILD/libtvkcore.a" -lpcre2-posix -lpcre2-8 \
  -o "$DIR/lists_bench"
for round in 1 2 3; do
  echo "round $round"
  "$DIR/lists_bench" "$RECORDS"
done
