#!/usr/bin/env bash
# The ARMv4T instruction check itself: it passes a plain program and a newer
# instruction inside an allowlisted function, and fails on a newer
# instruction, a coprocessor access and a stripped program.
#   Armv4tCheckTest.sh CHECK_SCRIPT CC TOOL_PREFIX
set -euo pipefail
check=$1
cc=$2
prefix=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# A program whose one function holds the given word as an instruction.
program() {
  local name=$1 function=$2 word=$3
  printf '__attribute__((noinline)) void %s(void) { __asm__ volatile(".inst %s"); }\nint main(int argc, char** argv) { (void)argv; if (argc > 5) %s(); return 0; }\n' \
    "$function" "$word" "$function" > "$work/$name.c"
  "$cc" -O1 "$work/$name.c" -o "$work/$name"
}
# mov r0, r0: ARMv4.
program plain probe 0xe1a00000
# clz r0, r0: ARMv5.
program clz probe 0xe16f0f10
# vldr d0, [r0]: VFP, which the console lacks.
program vfp probe 0xed900b00
program allowed __gnu_Unwind_Save_WMMXD 0xe16f0f10
"${prefix}strip" -o "$work/stripped" "$work/plain"

"$check" "$prefix" "$work/plain" "$work/allowed" >/dev/null || fail "a plain ARMv4T program, or an allowlisted function, was refused"
for name in clz vfp; do
  if out=$("$check" "$prefix" "$work/$name"); then
    fail "$name passed"
  elif ! grep -q "probe: ${name/vfp/vldr}" <<<"$out"; then
    fail "$name refused without naming the instruction: $out"
  fi
done
"$check" "$prefix" "$work/stripped" >/dev/null && fail "a stripped program passed"

[ "$failures" -eq 0 ] && echo "ARMv4T check: all checks passed"
[ "$failures" -eq 0 ]
