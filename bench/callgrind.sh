#!/usr/bin/env bash
# Instructions per game frame, counted by callgrind over a fixed number of
# frames: bench/callgrind.sh [BUILD_DIR] [FRAMES]
set -euo pipefail
build=${1:-build}
frames=${2:-600}
out=$(mktemp)
valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='StepGame::update()' \
  --toggle-collect='KivMain::render()' "$build/bench/bench-frames" --frames "$frames" >/dev/null 2>&1
total=$(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
rm -f "$out"
echo "instructions in update + render over $frames frames: $total"
echo "instructions per frame: $((total / frames))"
