#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz and runs each on
# its seed corpus for SECONDS (default 60), as many at once as there are
# cores. Fails when any target finds a crash, a hang, a leak or undefined
# behaviour; its report is printed and the input that did it is kept in
# build-fuzz/findings/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]      (all targets when none is named)
# Inputs that reach new code are kept in build-fuzz/corpus/<target>/ and
# feed the next run; the committed seeds in fuzz/corpus/ are only read.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
steplane_install_packages "${steplane_fuzz_packages[@]}"

seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # Every target has its seed folder.
  targets=()
  for seeds in fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

build_dir=$PWD/build-fuzz
cmake -S . -B "$build_dir" -Wno-dev -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTEPLANE_FUZZ=ON \
  -DSTEPLANE_TESTS=OFF -DSTEPLANE_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target "${targets[@]}" -- --no-print-directory >/dev/null

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
# Undefined behaviour is a finding too, not just a line in the log.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# One target's run: its own corpus folder first (new inputs go there), then
# the committed seeds and, for the step-file readers, the real step files.
fuzz_one() {
  local target=$1
  local corpus=$build_dir/corpus/$target findings=$build_dir/findings/$target
  mkdir -p "$corpus" "$findings"
  # Absolute paths: a target may change its working folder (the options reader's does).
  local seeds=("$PWD/fuzz/corpus/$target")
  if [ "$target" = DwiReaderFuzz ] && [ -d ../shared/realdata/dwi ]; then
    seeds+=("$(cd ../shared/realdata/dwi && pwd)")
  fi
  if [ "$target" = SimfileReaderFuzz ] && [ -d ../shared/realdata/sm ]; then
    seeds+=("$(cd ../shared/realdata/sm && pwd)")
  fi
  # The Ogg decoder's target records whole stacks for every allocation: the
  # fast unwinder stops inside Tremor, built without frame pointers, and its
  # suppression names the library function an allocation was made under.
  # (Elsewhere that would cost most of the runs.)
  local asan=$ASAN_OPTIONS
  [ "$target" = MusicDecodeFuzz ] && asan=$asan:fast_unwind_on_malloc=0
  if ASAN_OPTIONS=$asan "$build_dir/fuzz/$target" -max_total_time="$seconds" -timeout=25 -close_fd_mask=1 \
      -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "${seeds[@]}" >"$logs/$target.log" 2>&1; then
    echo "$target: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$logs/$target.log" | grep -o '[0-9]*$') runs, no finding"
  else
    echo "$target: FAILED"
    grep -v -E '^(#[0-9]+|INFO:|MS:|  [A-Z])' "$logs/$target.log" | tail -60
    echo "the input that did it is in $findings/"
    return 1
  fi
}

status=0
running=0
for target in "${targets[@]}"; do
  fuzz_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
