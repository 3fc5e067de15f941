#!/usr/bin/env bash
# The Linux 2.4 call check itself: it passes a program of the console's
# C library, and names the program and function of each fault in others:
# Debian's EABI compiler's (svc 0, libgcc's atomics in the helper page), a
# swi of an empty slot of the 2.4 table, a swi of an ARM call 2.4 lacks
# (set_tls), a helper-page address built in a register, a stripped program;
# a word that is a pc-relative offset is not an address.
#   OabiCheckTest.sh CHECK_SCRIPT CALL_TABLE CC TOOL_PREFIX
set -euo pipefail
check=$1
table=$2
cc=$3
prefix=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# A program whose one function holds the given instructions.
program() {
  local name=$1 function=$2 code=$3
  printf '__attribute__((noinline)) void %s(void) { __asm__ volatile("%s" ::: "r3", "memory"); }\nint main(int argc, char** argv) { (void)argv; if (argc > 5) %s(); return 0; }\n' \
    "$function" "$code" "$function" > "$work/$name.c"
  "$cc" -O1 "$work/$name.c" -o "$work/$name"
}
program plain probe "mov r3, #0"
program exit_group probe "swi 0x9000f8"
program set_tls probe "swi 0x9f0005"
program computed probe "mvn r3, #0xf000\\n\\tsub r3, r3, #31"
# A word added to pc is an offset, whatever its value.
program offset probe "ldr r3, 1f\\n\\tadd r3, pc, r3\\n\\tb 2f\\n1:\\t.word 0xffff0fe0\\n2:"
"${prefix}strip" -o "$work/stripped" "$work/plain"
# Today's EABI: a call as Debian's compiler makes it (svc 0, number in
# r7), and libgcc's __sync_* through the helper page.
cat > "$work/eabi.c" <<'PROGRAM'
static int counter;
static long call(long number, long argument) {
    register long r7 __asm__("r7") = number;
    register long r0 __asm__("r0") = argument;
    __asm__ volatile("svc 0" : "+r"(r0) : "r"(r7) : "memory");
    return r0;
}
void _start(void) {
    __sync_fetch_and_add(&counter, 1);
    for (;;) call(1, counter);
}
PROGRAM
arm-linux-gnueabi-gcc -O1 -static -nostdlib -ffreestanding -march=armv4t -marm -o "$work/eabi" "$work/eabi.c" -lgcc

# Expects the check to refuse the program with a line holding the text.
refused() {
  local name=$1 text=$2 out
  if out=$("$check" "$prefix" "$table" "$work/$name"); then
    fail "$name passed"
  elif ! grep -qF "$text" <<<"$out"; then
    fail "$name refused without naming it ($text): $out"
  fi
}

"$check" "$prefix" "$table" "$work/plain" >/dev/null || fail "a program of the console's C library was refused"
"$check" "$prefix" "$table" "$work/offset" >/dev/null || fail "a pc-relative offset was taken for a helper-page address"
refused eabi "eabi: 1 svc 0 (EABI calls; 2.4 reads call 0x900000) in 1 functions: _start"
refused eabi "eabi: __sync_fetch_and_add_4: the word 0xffff0fc0"
refused exit_group "exit_group: probe: svc 0x9000f8, not a call of the 2.4 table"
refused set_tls "set_tls: probe: svc 0x9f0005, not a call of the 2.4 table"
refused computed "computed: probe: sub r3, r3, #31 computes 0xffff0fe0"
refused stripped "stripped: stripped"

[ "$failures" -eq 0 ] && echo "Linux 2.4 call check: all checks passed"
[ "$failures" -eq 0 ]
