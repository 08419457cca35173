#!/usr/bin/env bash
# Installs the build dependencies, builds tvk and analyses tvk's own sources.
set -eu
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" >/dev/null
./build/tvk -r"cpp,h src"
