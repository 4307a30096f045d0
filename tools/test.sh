#!/usr/bin/env bash
# Checks that each fact has one home (tools/check-facts.sh), builds VELK.SD
# and runs every test twice: a normal build in build/ and a
# build with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/;
# then, when clang is installed, each fuzz target for 20 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

bash tools/check-facts.sh

cmake -S . -B build -G Ninja -DVELK_WERROR=ON
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

cmake -S . -B build-asan -G Ninja -DVELK_WERROR=ON -DVELK_SANITIZE=ON -DVELK_BENCHMARKS=OFF
cmake --build build-asan -j "$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs")

if bash tools/fuzz.sh --available; then
  bash tools/fuzz.sh 20
else
  echo "test: clang with libFuzzer not installed, fuzz targets skipped"
fi
