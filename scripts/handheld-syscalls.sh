#!/usr/bin/env bash
# The system calls of the console's program over a whole cycle, counted by
# name, as docs/handheld.md lists them:
#   scripts/handheld-syscalls.sh [ARMV4T_BUILD_DIR] [HOST_BUILD_DIR]
# bench-cycle-memory plays a 20-second song (made by the host's
# steplane-tone) through start-up, the menus, the game, the results and out,
# under qemu-arm -strace on the ARMv4T CPU. The bench's own calls are among
# them: it reads /proc/self/smaps (most of the open, read and close calls)
# and copies the game folder into a temporary one and removes it (mkdir,
# sendfile64, fchmod, openat, unlinkat, rmdir, chdir, dup, dup2). qemu's
# trace leaves out the ARM private calls (set_tls).
set -euo pipefail
cd "$(dirname "$0")/.."
arm=${1:-build-armv4t}
host=${2:-build}
cmake --build "$arm" --target bench-cycle-memory -- --no-print-directory >/dev/null
cmake --build "$host" --target steplane-tone -- --no-print-directory >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$host/tools/steplane-tone" "$work/song.ogg" 44100 2 20 >/dev/null
qemu-arm -cpu ti925t -strace "$arm/bench/bench-cycle-memory" "$work/song.ogg" >/dev/null 2>"$work/trace"
# Two threads' lines can run into one; every "PID name(" is a call.
grep -oE '[0-9]+ [a-z_][a-z0-9_]*\(' "$work/trace" | sed 's/^[0-9]* //; s/($//' | sort | uniq -c | sort -rn
