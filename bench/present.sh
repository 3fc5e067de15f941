#!/usr/bin/env bash
# Instructions of the desktop window's present step at the default scale 2,
# upright and turned, and full screen on a 1920x1080 display (the picture
# at scale 4 upright, 3 turned; the goal is at most 2 M a frame), against
# those of one game frame (update + render, the
# present step taken out, over the first frames of bench-frames' charts),
# counted by callgrind: bench/present.sh [BUILD_DIR]. On SDL's dummy video
# driver unless SDL_VIDEODRIVER names another: SDL_VIDEODRIVER=x11 xvfb-run
# -s "-screen 0 1280x1024x24" bench/present.sh counts it on a 24-bit display.
set -euo pipefail
build=${1:-build}
out=$(mktemp)
trap 'rm -f "$out"' EXIT

# Instructions counted while inside the functions named, for one run.
count() {
  local toggles=()
  while [ "$1" != "--" ]; do toggles+=(--toggle-collect="$1"); shift; done
  shift
  valgrind --tool=callgrind --callgrind-out-file="$out" "${toggles[@]}" "$@" >/dev/null 2>&1
  callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}'
}

frames=600
frame=$(count 'StepGame::update()' 'Scene::render()' -- "$build/bench/bench-frames" own --frames $frames)
inGame=$(count 'presentScreen(Holding)' -- "$build/bench/bench-frames" own --frames $frames)
frame=$(((frame - inGame) / frames))
echo "game frame without the present step (first $frames frames of each chart): $frame instructions"
for display in "" 1920x1080; do
  for view in upright turned; do
    # The difference of two runs leaves out the window's first shaping.
    short=$(count 'presentScreen(Holding)' -- "$build/bench/bench-present" $view 100 $display)
    long=$(count 'presentScreen(Holding)' -- "$build/bench/bench-present" $view 200 $display)
    present=$(((long - short) / 100))
    echo "$view present${display:+, full screen at $display}: $present instructions, $((present * 1000 / frame / 10)).$((present * 1000 / frame % 10))% of a frame"
  done
done
