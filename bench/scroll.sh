#!/usr/bin/env bash
# Instructions of placing every on-screen arrow for one frame (the song's
# moment, its frame, each arrow's offset), counted by callgrind over
# bench-scroll: per frame over a whole song, and in the frame with the
# most arrows on screen.
#   bench/scroll.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for chart in real speeds; do
  for speed in x0.5 x1 x4 C300; do
    for what in all busiest; do
      valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" --dump-instr=no \
        --toggle-collect='*scrollFrame*' "$build/bench/bench-scroll" "$chart" "$speed" "$what" >"$work/report" 2>"$work/valgrind"
      if grep -q skipped "$work/report"; then cat "$work/report"; continue 3; fi
      frames=$(sed -n 's/.*: \([0-9]*\) frames placed.*/\1/p' "$work/report")
      total=$(awk '/^summary:/ { print $2 }' "$work/cg.out")
      printf '%s\n  %s: %.0f instructions a frame\n' "$(cat "$work/report")" "$what" "$(echo "$total / $frames" | bc -l)"
    done
  done
done
