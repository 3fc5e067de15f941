#!/usr/bin/env bash
# The ARM measurements, on the cross build under qemu:
#   bench/arm.sh [ARM_BUILD_DIR] [HOST_BUILD_DIR]
# the whole cycle's memory playing a 4-minute 44.1 kHz stereo song (made by
# the host's steplane-tone: encoding it under the emulator takes long), and
# the soft-float and division helper calls per frame of the dense charts
# (our own 200 BPM chart and the densest real one, as bench-frames plays them).
set -euo pipefail
cd "$(dirname "$0")/.."
arm=${1:-build-armel}
host=${2:-build}
sysroot=$(sed -n 's/^STEPLANE_SYSROOT:PATH=//p' "$arm/CMakeCache.txt")
cmake --build "$arm" --target bench-cycle-memory bench-helper-calls -- --no-print-directory >/dev/null
cmake --build "$host" --target steplane-tone -- --no-print-directory >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$host/tools/steplane-tone" "$work/song.ogg" 44100 2 240 >/dev/null
echo "== the whole cycle with a 4-minute 44.1 kHz stereo song"
qemu-arm -L "$sysroot" "$arm/bench/bench-cycle-memory" "$work/song.ogg"
for chart in own real; do
  echo "== helper calls per frame: the $chart dense chart"
  qemu-arm -L "$sysroot" "$arm/bench/bench-helper-calls" "$chart" 2>&1
done
