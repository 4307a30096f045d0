#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ and runs
# each in turn for SECONDS (default 60), starting from its seeds in
# fuzz/corpus/<target>/, with the words of fuzz/dict/<target>.dict when there
# is one. New inputs go to build-fuzz/corpus/<target>/, a failing input to
# build-fuzz/findings/. Extra arguments go to every target
# (for example -jobs=2 -workers=2). Exit status 1 when a target found
# something.
#   tools/fuzz.sh [SECONDS] [libFuzzer flags...]
#   FUZZ_TARGETS="ini expr" tools/fuzz.sh 600     # only these targets
#   tools/fuzz.sh --available    # status 0 when clang can build fuzz targets
set -euo pipefail
cd "$(dirname "$0")/.."

available() {
  command -v clang++ >/dev/null 2>&1 &&
    echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
      clang++ -x c++ -fsanitize=fuzzer - -o /dev/null >/dev/null 2>&1
}
if [ "${1:-}" = "--available" ]; then available; exit; fi
available || { echo "fuzz: clang++ with libFuzzer is not installed (tools/install-deps.sh)" >&2; exit 2; }

seconds=${1:-60}
shift || true
jobs=${FUZZ_BUILD_JOBS:-$(nproc)}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELK_FUZZ=ON -DVELK_TESTS=OFF -DVELK_BENCHMARKS=OFF >/dev/null
targets=()
for dir in fuzz/corpus/*/; do
  name=$(basename "$dir")
  if [ -n "${FUZZ_TARGETS:-}" ] && [[ " $FUZZ_TARGETS " != *" $name "* ]]; then continue; fi
  targets+=("$name")
done
nice cmake --build build-fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
mkdir -p build-fuzz/findings
failed=()
for name in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  dict=()
  [ -f "fuzz/dict/$name.dict" ] && dict=(-dict="fuzz/dict/$name.dict")
  echo "== fuzz_$name, $seconds s"
  if ! nice build-fuzz/fuzz/fuzz_"$name" "$corpus" "fuzz/corpus/$name" "${dict[@]}" -max_total_time="$seconds" \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build-fuzz/findings/"$name"- \
      "$@" 2>build-fuzz/fuzz_"$name".log; then
    failed+=("$name")
    tail -n 40 build-fuzz/fuzz_"$name".log
  fi
  grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec|^#[0-9]+.*DONE' build-fuzz/fuzz_"$name".log || true
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]} (inputs in build-fuzz/findings/)" >&2
  exit 1
fi
