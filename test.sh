#!/usr/bin/env bash
# Builds and runs every test. ./test.sh --asan does the same in a second
# build folder with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
steplane_install_packages

build_dir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--asan" ]; then
  build_dir=build-asan
  flags=(-DCMAKE_BUILD_TYPE=Debug -DSTEPLANE_SANITIZE=ON -DSTEPLANE_BENCH=OFF)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
  export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
fi
steplane_build "$build_dir" "${flags[@]}"
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
