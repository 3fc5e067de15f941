#!/usr/bin/env bash
# Builds and runs every test. ./test.sh --asan does the same in a second
# build folder with AddressSanitizer and UndefinedBehaviorSanitizer;
# ./test.sh --handheld builds the handheld's program (no desktop window) and
# runs the tests that apply to it;
# ./test.sh --armel cross-builds for 32-bit ARM (Debian's armel) into
# build-armel and runs every test under qemu;
# ./test.sh --armv4t builds the console's own toolchain and libraries
# (scripts/armv4t-toolchain.sh, kept in ~/.cache/steplane), the static
# ARMv4T game and tests into build-armv4t, checks that they hold no newer
# instruction and make only calls of the console's Linux 2.4 (its old ARM
# ABI), and runs every test under qemu's ARMv4T CPU (ti925t).
# Each GoogleTest case runs as its own CTest test; the full log is kept in
# the build folder and only failures, skips and the summary are shown.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
steplane_install_packages
# Each floor of src/ looks only downward; the offending line is named.
scripts/check-floors.sh >/dev/null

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
elif [ "${1:-}" = "--armv4t" ]; then
  steplane_install_packages qemu-user
  steplane_host_tools build
  armv4t=$(scripts/armv4t-toolchain.sh)
  build_dir=build-armv4t
  cross=$armv4t/toolchain/bin/arm-linux-musleabi-
  # Nothing newer than the console's CPU may run, so the tests' emulator is
  # an ARMv4T one; the programs are static and need no library folder.
  # A folder configured with the toolchain of an older recipe keeps that
  # recipe's compiler in its cache: it starts anew.
  if [ -f "$build_dir/CMakeCache.txt" ] && ! grep -q "^CMAKE_CXX_COMPILER:.*=$cross" "$build_dir/CMakeCache.txt"; then
    rm -rf "$build_dir"
  fi
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTEPLANE_PLATFORM=handheld -DSTEPLANE_BENCH=ON -DSTEPLANE_ARMV4T=ON
         -DSTEPLANE_CROSS_PREFIX="$cross" -DSTEPLANE_SYSROOT="$armv4t/sysroot" -DSTEPLANE_LIBRARY_TRIPLET=
         "-DCMAKE_CROSSCOMPILING_EMULATOR=qemu-arm;-cpu;ti925t" -DSTEPLANE_HOST_TOOLS_DIR="$PWD/build/tools")
  [ -f "$build_dir/CMakeCache.txt" ] || flags+=(--toolchain cmake/ArmToolchain.cmake)
fi
steplane_build "$build_dir" "${flags[@]}"
if [ "${1:-}" = "--armv4t" ]; then
  mapfile -t programs < <(find "$build_dir/game" "$build_dir/tests" "$build_dir/tools" "$build_dir/bench" -name CMakeFiles -prune -o -type f -perm -u+x \
                            -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print | sort)
  scripts/check-armv4t.sh "$cross" "${programs[@]}"
  # Every call of every program is one the console's Linux 2.4 has.
  scripts/check-oabi.sh "$cross" scripts/linux24-arm-calls.txt "${programs[@]}"
fi
log="$build_dir/ctest.log"
status=0
ctest --test-dir "$build_dir" --output-on-failure -j"${STEPLANE_JOBS:-$(nproc)}" >"$log" 2>&1 || status=$?
# Drop the line of every test that started or passed; keep the rest.
grep -v -E '^ *Start +[0-9]+: |Test +#[0-9]+: .* Passed +[0-9.]+ sec$|^Internal ctest changing|^Test project ' "$log" | cat -s || true
if [ "${1:-}" = "--armv4t" ]; then
  # The folder players copy (laid out by the package test) holds the static
  # ARMv4T game, stripped.
  game=$build_dir/handheld/steplane/steplane
  headers=$("${cross}readelf" -lA "$game" 2>&1 || true)
  if grep -q INTERP <<<"$headers" || ! grep -q 'Tag_CPU_arch: v4T' <<<"$headers"; then
    echo "FAILED: $game is not the static ARMv4T game"
    status=1
  fi
fi
exit "$status"
