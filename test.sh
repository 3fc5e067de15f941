#!/usr/bin/env bash
# Builds and runs every test. ./test.sh --asan does the same in a second
# build folder with AddressSanitizer and UndefinedBehaviorSanitizer;
# ./test.sh --handheld builds the handheld's program (no desktop window) and
# runs the tests that apply to it;
# ./test.sh --armel cross-builds for 32-bit ARM (Debian's armel) into
# build-armel and runs every test under qemu.
# Each GoogleTest case runs as its own CTest test; the full log is kept in
# the build folder and only failures, skips and the summary are shown.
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
elif [ "${1:-}" = "--handheld" ]; then
  build_dir=build-handheld
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTEPLANE_PLATFORM=handheld -DSTEPLANE_BENCH=OFF)
elif [ "${1:-}" = "--armel" ]; then
  steplane_install_packages "${steplane_armel_packages[@]}"
  # The game folder's art, commands files and demo mix, and the tests'
  # music fixtures, are made by the host's tools: under the emulator the
  # demo mix alone takes minutes.
  steplane_host_tools build
  scripts/armel-sysroot.sh .cache/armel-sysroot
  build_dir=build-armel
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTEPLANE_PLATFORM=handheld -DSTEPLANE_SYSROOT="$PWD/.cache/armel-sysroot"
         -DSTEPLANE_HOST_TOOLS_DIR="$PWD/build/tools")
  # The toolchain file counts only when the folder is first configured.
  [ -f "$build_dir/CMakeCache.txt" ] || flags+=(--toolchain cmake/ArmToolchain.cmake)
fi
steplane_build "$build_dir" "${flags[@]}"
log="$build_dir/ctest.log"
status=0
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" >"$log" 2>&1 || status=$?
# Drop the line of every test that started or passed; keep the rest.
grep -v -E '^ *Start +[0-9]+: |Test +#[0-9]+: .* Passed +[0-9.]+ sec$|^Internal ctest changing|^Test project ' "$log" | cat -s || true
exit "$status"
