#!/usr/bin/env bash
# The ARM measurements, on the cross build under qemu:
#   bench/arm.sh [ARM_BUILD_DIR] [HOST_BUILD_DIR]
# Where the player waits, in guest instructions of the game's thread,
# counted by a qemu plugin of our own (bench/GuestCount.c, built here for
# the host) between the marks of bench-waits: the start of a 3-minute
# 44.1 kHz stereo song (from the song select's Return to the end of the
# first game frame), the worst game frame while the rest of its music
# decodes (and the Ogg one's frames at a practice rate of 0.75x, and with
# the densest real chart scrolled by its beats), a preview starting 60 s in, the song select standing still, and
# entering a 220-song mix of the real step files (../shared/realdata/dwi),
# and a step up the song select until the banner of the song stepped onto
# is shown, loaded a slice an idle call (with the largest frame, its slice in it).
# Then the whole cycle's memory playing a 3-minute and a 20-minute song (the
# music decoded a few seconds ahead: the two peaks differ by little), and the soft-float
# and division helper calls per frame of the dense charts (our own 200 BPM
# chart, the densest real one and the densest real one with mines and
# rolls, as bench-frames plays them). The songs
# are made by the host's steplane-tone: encoding under the emulator takes long.
set -euo pipefail
cd "$(dirname "$0")/.."
arm=${1:-build-armv4t}
host=${2:-build}
sysroot=$(sed -n 's/^STEPLANE_SYSROOT:PATH=//p' "$arm/CMakeCache.txt")
# The build's own emulator when it names one (the ARMv4T build: qemu's
# ARMv4T CPU), else qemu with the sysroot's loader and libraries.
read -r -a emulator <<<"$(sed -n 's/^CMAKE_CROSSCOMPILING_EMULATOR:[A-Z]*=//p' "$arm/CMakeCache.txt" | tr ';' ' ')"
[ ${#emulator[@]} -gt 0 ] || emulator=(qemu-arm -L "$sysroot")
# The console has one core: qemu runs on one of the host's, so that a
# thread that waits by giving the processor away (the console's C library
# has no futex: its waits yield) gives it to the thread it waits for, as
# there, and does not spin through the waiting on a core of its own.
core=$(taskset -pc $$ | sed 's/.*: *//; s/[,-].*//')
emulator=(taskset -c "$core" "${emulator[@]}")
cmake --build "$arm" --target bench-cycle-memory bench-helper-calls bench-waits -- --no-print-directory >/dev/null
cmake --build "$host" --target steplane-tone -- --no-print-directory >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -shared -fPIC -O2 -Wall -Wextra -Werror -o "$work/guestcount.so" bench/GuestCount.c
"$host/tools/steplane-tone" "$work/song.ogg" 44100 2 180 >/dev/null
"$host/tools/steplane-tone" "$work/song.mp3" 44100 2 180 >/dev/null

# Runs bench-waits under the counter: the count at each of its marks, one a line.
counted() {
  "${emulator[@]}" -plugin "$work/guestcount.so,out=$work/counts" "$arm/bench/bench-waits" "$@" >"$work/marks"
  grep -q '^done$' "$work/marks" || { echo "bench-waits $1 did not finish" >&2; exit 1; }
  grep -v '^end' "$work/counts"
}

# The worst and the mean of the game frames while the music decodes: the
# counts from the fourth mark on (after Return, the first frame, the presses planned).
frames() {
  awk 'NR == 3 { prev = $1; next } NR > 3 { d = $1 - prev; prev = $1; if (d > w) w = d; sum += d; n++ }
       END { printf "%d %d\n", w + 0, n ? sum / n : 0 }' "$1"
}

worst=0
for kind in Ogg MP3; do
  file=$work/song.$(echo "$kind" | tr '[:upper:]' '[:lower:]')
  # Marks: Return, the first game frame's end, the presses planned, each
  # later frame's end while the music decodes, and the decode's end.
  counted start "$file" >"$work/start-$kind"
  awk -v kind="$kind" 'NR == 1 { r = $1 } NR == 2 { printf "start, 3-min %s: %.1f M guest instructions\n", kind, ($1 - r) / 1e6 }' "$work/start-$kind"
  frame=$(frames "$work/start-$kind" | cut -d' ' -f1)
  [ "$frame" -gt "$worst" ] && worst=$frame
done
awk -v w="$worst" 'BEGIN { printf "game frame while decoding, worst: %.0f k guest instructions (goal: at most 1 200 k)\n", w / 1000 }'
# The same Ogg song at a practice rate of 0.75x: the music resampled as it
# decodes (less of it decoded a frame), against the normal rate's frames.
counted start "$work/song.ogg" 75 >"$work/start-rate"
read -r rateWorst rateMean < <(frames "$work/start-rate")
read -r normalWorst normalMean < <(frames "$work/start-Ogg")
awk -v w="$rateWorst" -v m="$rateMean" -v nw="$normalWorst" -v nm="$normalMean" 'BEGIN {
  printf "game frame while decoding at 0.75x, Ogg: worst %.0f k, mean %.0f k guest instructions (1.0x: %.0f k, %.0f k; over 1.0x: %+.0f k, %+.0f k; goal: at most +200 k)\n",
         w / 1000, m / 1000, nw / 1000, nm / 1000, (w - nw) / 1000, (m - nm) / 1000 }'
# The densest real chart (Bone Crusher, SMANIAC), its arrows scrolled by
# its beats at x1 as every game scrolls them by default, over the Ogg song.
dense="../shared/realdata/dwi/barrysir__stepmania-parsing-code/test_sm__Bonecrusher__Bone Crusher.dwi"
if [ -f "$dense" ]; then
  counted start "$work/song.ogg" 100 "$dense" >"$work/start-dense"
  read -r denseWorst denseMean < <(frames "$work/start-dense")
  awk -v w="$denseWorst" -v m="$denseMean" 'BEGIN {
    printf "game frame while decoding, the densest real chart scrolled by its beats, Ogg: worst %.0f k, mean %.0f k guest instructions (goal: at most 1 200 k)\n", w / 1000, m / 1000 }'
else
  echo "game frame on the densest real chart: skipped (no $dense)"
fi
for kind in MP3 Ogg; do
  file=$work/song.$(echo "$kind" | tr '[:upper:]' '[:lower:]')
  counted preview "$file" | awk -v kind="$kind" 'NR == 1 { a = $1 } NR == 2 { printf "preview at 60 s, %s: %.1f M guest instructions\n", kind, ($1 - a) / 1e6 }'
done
realdata=../shared/realdata/dwi
if [ -d "$realdata" ]; then
  # Marks: Return on the mix select, the song select's first frame's end,
  # then the ends of 120 frames standing still.
  counted mix "$realdata" "$work/song.ogg" "$work/song.mp3" >"$work/mix"
  awk 'NR >= 3 { if (NR > 3) f[++n] = $1 - prev; prev = $1 }
       END { asort(f); printf "song select frame, steady: %.0f k guest instructions\n", f[int((n + 1) / 2)] / 1000 }' "$work/mix"
  awk 'NR == 1 { r = $1 } NR == 2 { printf "entering a 220-song mix: %.1f M guest instructions\n", ($1 - r) / 1e6 }' "$work/mix"
else
  echo "song select frame, steady: skipped (no $realdata)"
  echo "entering a 220-song mix: skipped (no $realdata)"
fi

# Marks: the step, each frame's end after it, the last the one at which the
# banner is shown.
for kind in png jpeg; do
  counted banner "$work/song.ogg" "$kind" >"$work/banner-$kind"
  label=$([ "$kind" = png ] && echo "256x80 PNG" || echo "418x164 JPEG")
  awk -v label="$label" 'NR == 1 { step = $1; prev = $1; next } { if (NR > 2 && $1 - prev > w) w = $1 - prev; prev = $1; n++ }
       END { printf "banner shown after a scroll step: %.1f M guest instructions over %d frames, %s (largest frame after the step'"'"'s own, which starts the preview: %.0f k)\n",
                    (prev - step) / 1e6, n, label, w / 1000 }' "$work/banner-$kind"
done

"$host/tools/steplane-tone" "$work/long.ogg" 44100 2 1200 >/dev/null
echo "== the whole cycle with a 3-minute 44.1 kHz stereo song"
"${emulator[@]}" "$arm/bench/bench-cycle-memory" "$work/song.ogg" 180 | tee "$work/cycle-short"
echo "== the whole cycle with a 20-minute 44.1 kHz stereo song"
"${emulator[@]}" "$arm/bench/bench-cycle-memory" "$work/long.ogg" 1200 | tee "$work/cycle-long"
# The goals: at most 16 MB, and the 20-minute song at most 1 MB above the 3-minute one.
peak() { sed -n "s/^game's peak resident memory: \([0-9.]*\) MB.*/\1/p" "$1"; }
awk -v s="$(peak "$work/cycle-short")" -v l="$(peak "$work/cycle-long")" 'BEGIN {
  printf "peak, 20-minute song against 3-minute: %+.1f MB (goal: at most +1.0), %s (goal: at most 16 MB)\n", l - s, (l <= 16 && l - s <= 1) ? "met" : "NOT met" }'
for chart in own real mines; do
  echo "== helper calls per frame: the $chart dense chart"
  "${emulator[@]}" "$arm/bench/bench-helper-calls" "$chart" 2>&1
done
