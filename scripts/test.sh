#!/usr/bin/env bash
# Installs the build dependencies, builds tvk and runs the whole test suite.
set -eu
cd "$(dirname "$0")/.."
bash scripts/deps.sh "$@"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
