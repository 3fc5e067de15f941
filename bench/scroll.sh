#!/usr/bin/env bash
# Instructions of placing every on-screen arrow for one frame (the song's
# moment, its frame, each arrow's offset), counted over bench-scroll: per
# frame over a whole song, and in the frame with the most arrows on screen.
# On the desktop build by callgrind; given an ARM build too, in guest
# instructions under its emulator (bench/GuestCount.c, between the
# bench's two marks).
#   bench/scroll.sh [BUILD_DIR] [ARM_BUILD_DIR]
set -euo pipefail
build=${1:-build}
arm=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -n "$arm" ]; then
  cmake --build "$arm" --target bench-scroll -- --no-print-directory >/dev/null
  read -r -a emulator <<<"$(sed -n 's/^CMAKE_CROSSCOMPILING_EMULATOR:[A-Z]*=//p' "$arm/CMakeCache.txt" | tr ';' ' ')"
  [ ${#emulator[@]} -gt 0 ] || emulator=(qemu-arm -L "$(sed -n 's/^STEPLANE_SYSROOT:PATH=//p' "$arm/CMakeCache.txt")")
  cc -shared -fPIC -O2 -Wall -Wextra -Werror -o "$work/guestcount.so" bench/GuestCount.c
fi
for chart in real speeds; do
  for speed in x0.5 x1 x4 C300; do
    for what in all busiest; do
      valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" --dump-instr=no \
        --toggle-collect='*scrollFrame*' "$build/bench/bench-scroll" "$chart" "$speed" "$what" >"$work/report" 2>"$work/valgrind"
      if grep -q skipped "$work/report"; then cat "$work/report"; continue 3; fi
      frames=$(sed -n 's/.*: \([0-9]*\) frames placed.*/\1/p' "$work/report")
      total=$(awk '/^summary:/ { print $2 }' "$work/cg.out")
      cat "$work/report"
      printf '  %s: %.0f x86 instructions a frame\n' "$what" "$(echo "$total / $frames" | bc -l)"
      if [ -n "$arm" ]; then
        "${emulator[@]}" -plugin "$work/guestcount.so,out=$work/counts" "$arm/bench/bench-scroll" "$chart" "$speed" "$what" >/dev/null
        awk -v f="$frames" -v what="$what" 'NR == 1 { a = $1 } NR == 2 { printf "  %s: %.0f ARM guest instructions a frame\n", what, ($1 - a) / f }' "$work/counts"
      fi
    done
  done
done
