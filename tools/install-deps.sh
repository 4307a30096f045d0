#!/usr/bin/env bash
# Installs what VELK.SD needs to build and test on Debian: the compiler,
# CMake and Ninja, SDL2, libpng, GoogleTest and Google Benchmark; for the
# test of the real window, a virtual X server (Xvfb), xdotool, xwd and xclip; clang
# and its libFuzzer runtime for the fuzz targets; dpkg-dev and file for the
# Debian package (tools/package.sh); git for the test of the README's git
# example.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev
          xvfb xdotool x11-apps xclip clang libclang-rt-dev dpkg-dev file git)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
