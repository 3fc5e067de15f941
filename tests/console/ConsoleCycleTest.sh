#!/usr/bin/env bash
# The console's whole cycle, driven only by its buttons: the game of the
# handheld folder, started as the console starts it, with a FIFO standing in
# for its button device (/dev/GPIO) that this script writes masks into, a
# file standing in for its frame buffer (/dev/fb0) and SDL's disk audio:
#   ConsoleCycleTest.sh GAME_FOLDER CYCLE_SCREENS TONE_TOOL 'RUNNER' [CALLS_2_4 OABI_CALL_NUMBERS]
# It picks the second mix, turns the volume up and down and the life rule
# to no fail, plays a song with holds (its presses come after the last
# step, so the round comes out the same however late the machine is), takes
# the results, goes back twice and quits. Each still screen of the frame
# buffer must become pixel for pixel what CYCLE_SCREENS (the same build's
# headless renderer, on the simulated clock) draws for that state, and the
# song's tail one of the pictures it draws there; the game's button lines
# must be the presses made, in order; and the game must end by executing
# /usr/gp2x/gp2xmenu from /usr/gp2x (a stand-in script there, in a mount
# namespace of the test's own, records both). RUNNER starts the build's
# programs (empty, or the emulator). With the two tables the game runs
# under RUNNER -strace and every call of the trace must be one the console's
# Linux 2.4 has: CALLS_2_4 is its call table ("n name", sys_ni_syscall
# empty), OABI_CALL_NUMBERS the ARM kernel header naming the old ABI's calls.
# Exit status 77 (skipped) when no mount namespace can be made.
set -uo pipefail
game=$1
screens=$2
tone=$3
read -r -a runner <<<"$4"
calls=${5:-}
numbers=${6:-}
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

work=$(mktemp -d)
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
kept=${CONSOLE_CYCLE_KEEP:-$work/kept}
mkdir -p "$kept"

# /usr/gp2x with the stand-in launcher, in this namespace only: a tmpfs on
# the folder, or where the machine has none, /usr overlaid to hold one.
namespace_setup='
  set -e
  mkdir -p "$1/over"
  if [ -d /usr/gp2x ]; then
    mount -t tmpfs tmpfs /usr/gp2x
  else
    mount -t tmpfs tmpfs "$1/over"
    mkdir "$1/over/upper" "$1/over/work"
    mount -t overlay overlay -o "lowerdir=/usr,upperdir=$1/over/upper,workdir=$1/over/work" /usr
    mkdir /usr/gp2x
  fi
  printf "#!/bin/sh\necho \"\$0 \$(pwd)\" >\"%s/launcher\"\n" "$1" >/usr/gp2x/gp2xmenu
  chmod +x /usr/gp2x/gp2xmenu
'
if ! why=$(unshare -m bash -c "$namespace_setup"' test -x /usr/gp2x/gp2xmenu' _ "$work" 2>&1); then
  echo "SKIPPED: no mount namespace of our own for a stand-in /usr/gp2x/gp2xmenu (unshare -m as root): ${why:-refused}"
  exit 77
fi
rm -rf "$work/over" "$work/launcher"

# The card: the handheld folder and a mix of one short song with holds,
# its last step at 6.5 s and the music 14 s long.
mkdir -p "$work/card" "$work/headless" "$work/expected"
cp -r "$game" "$work/card/steplane" || { fail "no handheld folder at $game"; exit 1; }
song="$work/card/steplane/songs/Hold Mix/Hold On"
mkdir -p "$song"
"$tone" "$song/hold.ogg" 22050 1 14 >/dev/null || fail "$tone made no music"
printf '%s\n' '#TITLE:Hold On;' '#ARTIST:steplane;' '#MUSIC:hold.ogg;' '#OFFSET:0;' '#BPMS:0=120;' \
  '#NOTES:dance-single::Basic:3::' \
  0000 0000 0000 0000 , 1000 0100 2000 0010 , 3000 0001 0200 0000 , 0300 1001 0000 0000 ';' >"$song/hold.sm"
cp -r "$work/card/steplane" "$work/headless/steplane"

if ! "${runner[@]}" "$screens" "$work/headless/steplane" "$work/expected" >"$work/screens.log" 2>&1; then
  cat "$work/screens.log"
  fail "the headless renderer did not run the cycle"
  exit 1
fi
md5_of() { md5sum <"$1" | cut -d' ' -f1; }

mkfifo "$work/gpio"
exec 3<>"$work/gpio"  # never blocks, and the game's reads find no end of file
truncate -s 153600 "$work/fb"
trace=()
[ -n "$calls" ] && trace=(-strace)
(cd "$work/card/steplane" &&
  exec env STEPLANE_GPIO_DEVICE="$work/gpio" STEPLANE_FRAMEBUFFER="$work/fb" SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$work/audio.raw" SDL_DISKAUDIODELAY=6 \
    unshare -m bash -c "$namespace_setup"' cd "$2"; shift 2; exec "$@"' _ "$work" "$PWD" \
    "${runner[@]}" "${trace[@]}" ./steplane >"$work/stdout" 2>"$work/trace") &
game_pid=$!

# A mask of the console's buttons, as the device gives it: 4 bytes, the
# console's (little-endian) byte order.
write_mask() {
  local m=$1
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((m & 255)) $((m >> 8 & 255)) $((m >> 16 & 255)) $((m >> 24 & 255)))" >&3
}
# Button number of each bit pressed here (the stick's click is bit 27).
button_of() { if [ "$1" = 27 ]; then echo 18; else echo "$1"; fi; }
expected_lines=()
screens_matched=0
# press HELD_SECONDS BIT...: the bits down together, then all up.
press() {
  local held=$1 m=0 b
  shift
  for b; do m=$((m | 1 << b)); done
  write_mask "$m"
  sleep "$held"
  write_mask 0
  sleep 0.2
  for b in $(printf '%s\n' "$@" | sort -n); do expected_lines+=("down:$(button_of "$b")"); done
  for b in $(printf '%s\n' "$@" | sort -n); do expected_lines+=("up:$(button_of "$b")"); done
}
# wait_for SECONDS PICTURE...: until the frame buffer holds one of them,
# and a second more, as the renderer presses once a screen has been still
# that long (a menu takes no press in its first 300 ms).
wait_for() {
  local seconds=$1 picture sums=() now
  shift
  for picture; do sums+=("$(md5_of "$picture")"); done
  local until=$((SECONDS + seconds))
  while [ "$SECONDS" -lt "$until" ]; do
    now=$(md5_of "$work/fb")
    for picture in "${sums[@]}"; do
      [ "$now" = "$picture" ] && screens_matched=$((screens_matched + 1)) && sleep 1 && return 0
    done
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
  done
  cp "$work/fb" "$kept/$(basename "$1" .raw)-actual.raw"
  fail "the frame buffer never showed $(basename "$1") (what it held is kept as $kept/$(basename "$1" .raw)-actual.raw)"
  return 1
}

expected=$work/expected
drive() {
  wait_for 180 "$expected/0-mix-select.raw" || return
  press 0.1 4
  wait_for 60 "$expected/1-mix-select-second.raw" || return
  press 0.1 13
  wait_for 60 "$expected/2-song-select.raw" || return
  press 0.1 16
  press 0.1 17
  press 0.1 11
  wait_for 60 "$expected/3-song-select-no-fail.raw" || return
  press 0.1 13
  wait_for 120 "$expected"/game-tail-*.raw || return
  press 0.2 12 15
  press 0.1 13
  press 0.1 14
  press 0.1 27
  wait_for 60 "$expected/5-results.raw" || return
  press 0.1 13
  wait_for 60 "$expected/6-song-select-played.raw" || return
  press 0.1 8
  wait_for 60 "$expected/7-mix-select-again.raw" || return
  # Back on the mix select leaves the program: its release is never read.
  press 0.1 8
  unset 'expected_lines[-1]'
}
drive
for _ in $(seq 600); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game_pid" 2>/dev/null; then
  fail "the game did not end"
  kill "$game_pid"
fi
wait "$game_pid"
status=$?
game_pid=
[ "$status" = 0 ] || fail "the game's process ended with status $status"

grep -q "^Console buttons: $work/gpio" "$work/stdout" || fail "the game did not open the button device"
mapfile -t lines < <(grep -oE '^(down|up):[0-9]+' "$work/stdout")
[ "${lines[*]}" = "${expected_lines[*]}" ] ||
  fail "the game's button lines are '${lines[*]}', the presses made '${expected_lines[*]}'"
grep -E '^button [0-9]+ ' "$work/stdout" | grep -vqE '^button 0 ' && fail "a button came from a joystick other than 0"
audio_bytes=$(stat -c %s "$work/audio.raw" 2>/dev/null || echo 0)
[ "$audio_bytes" -gt 0 ] && ! cmp -s -n "$audio_bytes" "$work/audio.raw" /dev/zero ||
  fail "the disk audio holds no sound ($audio_bytes bytes)"
recorded=$(cat "$work/launcher" 2>/dev/null || true)
[ "$recorded" = "/usr/gp2x/gp2xmenu /usr/gp2x" ] ||
  fail "the launcher recorded '${recorded:-nothing}', not '/usr/gp2x/gp2xmenu /usr/gp2x'"

if [ -n "$calls" ]; then
  grep -q 'chdir("/usr/gp2x")' "$work/trace" || fail "no chdir to /usr/gp2x in the trace"
  grep -q 'execve("/usr/gp2x/gp2xmenu"' "$work/trace" || fail "no execve of /usr/gp2x/gp2xmenu in the trace"
  grep -q 'Unknown syscall' "$work/trace" && fail "the trace holds calls qemu does not know: $(grep -o 'Unknown syscall [0-9]*' "$work/trace" | sort -u | tr '\n' ' ')"
  # Two threads' lines can run into one; every "PID name(" is a call.
  outside=()
  while read -r count name; do
    number=$(sed -nE "s/^#define __NR_${name} \(__NR_SYSCALL_BASE ?\+ ?([0-9]+)\).*/\1/p" "$numbers")
    entry=$([ -n "$number" ] && awk -v n="$number" '$1 == n { print $2 }' "$calls")
    if [ -z "$number" ] || [ -z "$entry" ] || [ "$entry" = sys_ni_syscall ]; then
      outside+=("$name${number:+ ($number)} x$count")
    fi
  done < <(grep -oE '[0-9]+ [a-z_][a-z0-9_]*\(' "$work/trace" | sed 's/^[0-9]* //; s/($//' | sort | uniq -c)
  [ "${#outside[@]}" -eq 0 ] || fail "calls Linux 2.4 does not have: ${outside[*]}"
fi

if [ "$failures" -eq 0 ]; then
  echo "console cycle: $screens_matched screens as the renderer draws them, ${#expected_lines[@]} button lines, the launcher run from /usr/gp2x${calls:+, every call in the 2.4 table}"
else
  cp "$work/stdout" "$work/trace" "$kept/" 2>/dev/null
  echo "--- the game's last lines (all of them, and its trace, in $kept/):"
  tail -5 "$work/stdout"
fi
[ "$failures" -eq 0 ]
