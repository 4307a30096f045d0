#!/usr/bin/env bash
# Builds the Debian package of VELK.SD: a release build of the program alone
# in build-package/, then cpack. Prints the package's path.
#   tools/package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-package}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DVELK_TESTS=OFF -DVELK_BENCHMARKS=OFF \
      "${launcher[@]}" >/dev/null
cmake --build "$dir" -j "${JOBS:-$(nproc)}"
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$PWD/$dir"/velksd_*.deb
