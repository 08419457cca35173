#!/usr/bin/env bash
# Installs the build dependencies, builds tvk (the program alone, not the
# tests, with the build's progress shown) and analyses tvk's own sources.
set -eu
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build --target tvk -j"$(nproc)"
./build/tvk -r"cpp,h src"
