#!/usr/bin/env bash
# Instructions per game frame (update + render), counted by callgrind over
# whole songs played perfectly by bench-frames:
#   bench/callgrind.sh [BUILD_DIR] [real|mines|own ...]     (all three charts by default)
# Prints per chart the set-up's one-time cost (the scene's init) and, per
# frame, the whole song, the busiest 10 s of the chart and the worst second
# (the costliest run of 63 frames, about one second of play). The desktop
# window's present step is left out, as the handheld has none
# (bench/present.sh counts it).
set -euo pipefail
build=${1:-build}
shift || true
charts=("$@")
[ ${#charts[@]} -gt 0 ] || charts=(real mines own)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for chart in "${charts[@]}"; do
  rm -f "$work"/cg.out*
  # bench-frames dumps the counts after the set-up and after every frame.
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" --dump-instr=no \
    --toggle-collect='StepGame::init()' --toggle-collect='StepGame::update()' \
    --toggle-collect='Scene::render()' --toggle-collect='presentScreen(Holding)' \
    "$build/bench/bench-frames" "$chart" --mark-frames >"$work/report" 2>"$work/valgrind"
  if grep -q 'skipped' "$work/report"; then
    cat "$work/report"
    continue
  fi
  parts=$(find "$work" -name 'cg.out.*' | wc -l)
  if [ "$parts" -lt 2 ]; then
    echo "$chart: no frames counted (see valgrind's output below)"
    tail -5 "$work/valgrind"
    continue
  fi
  read -r first last < <(sed -n 's/^busiest 10 s: frames \([0-9]*\) to \([0-9]*\).*/\1 \2/p' "$work/report")
  head -n 2 "$work/report"
  seq -f "$work/cg.out.%.0f" 1 "$parts" | xargs awk '/^summary:/ { print $2; nextfile }' | awk -v first="$first" -v last="$last" -v window=63 '
    NR == 1 { setup = $1; next }
    {
      frame = NR - 2; cost[frame] = $1; total += $1; frames++
      if (frame >= first && frame <= last) { busy += $1; busyFrames++ }
    }
    END {
      worst = 0; worstAt = 0; sum = 0
      for (f = 0; f < frames; f++) {
        sum += cost[f]
        if (f >= window) sum -= cost[f - window]
        if (f >= window - 1 && sum > worst) { worst = sum; worstAt = f - window + 1 }
      }
      if (frames < window) { worst = total; worstAt = 0 }
      n = frames < window ? frames : window
      printf "set-up (once): %.1f M instructions\n", setup / 1e6
      printf "per frame, whole song (%d frames): %.0f k\n", frames, total / frames / 1000
      printf "per frame, busiest 10 s (frames %d to %d): %.0f k\n", first, last, busy / busyFrames / 1000
      printf "per frame, worst second (frames %d to %d, song %.1f s on): %.0f k\n", worstAt,
             worstAt + n - 1, (worstAt + 1) * 16 / 1000, worst / n / 1000
    }'
  echo
done
