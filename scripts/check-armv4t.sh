#!/usr/bin/env bash
# Fails when a program holds an instruction the console's ARM920T (ARMv4T)
# does not have, or is not a static ARMv4T program:
#
#   scripts/check-armv4t.sh TOOL_PREFIX PROGRAM...
#
# TOOL_PREFIX names the cross binutils (.../arm-linux-musleabi-). The
# programs must be unstripped: the disassembler tells code from data by the
# mapping symbols ($a, $d), which stripping removes, and then reads literal
# pools as instructions.
#
# Every instruction is read twice: by the disassembler knowing every ARM
# architecture, which names it, and by the disassembler told the CPU is
# ARMv4T. An ARM instruction counts as newer when
#   - its full name is one of the newer mnemonics below;
#   - the ARMv4T reading marks it undefined or unpredictable and differs
#     from the full one (a clz reads on ARMv4T as "cmn pc, r0, lsl pc"; a
#     mark on which both readings agree is the disassembler's note on an
#     old encoding);
#   - its condition field is 1111, which an ARMv4T does not define (blx
#     to a label, pld, the coprocessor "2" forms);
#   - it is a coprocessor access of any kind: the console has neither VFP,
#     iWMMXt nor FPA (coprocessors 10 and 11, 0 and 1, 1 and 2), and the
#     thread register is a coprocessor 15 read. The disassembler names these
#     after whichever unit it guesses, so the encoding is what is checked.
set -euo pipefail
prefix=$1
shift

# Functions that hold newer instructions but run only after a check at run
# time has found the CPU or the kernel able to run them, one a line:
# name, then why it is safe.
allowlist=$(cat <<'EOF'
__a_barrier_v6        musl: chosen at start-up only when the kernel reports a TLS register (ARMv6K and later)
__a_barrier_v7        musl: as above, when the CPU is not ARMv6
__a_cas_v6            musl: as above
__a_cas_v7            musl: as above
__a_gettp_cp15        musl: the thread register read, chosen only when the kernel reports HWCAP_TLS
setjmp                musl: saves the VFP registers only when the kernel reports HWCAP_VFP
_setjmp               musl: the same code as setjmp
__setjmp              musl: the same code as setjmp
longjmp               musl: restores the VFP registers only when the kernel reports HWCAP_VFP
_longjmp              musl: the same code as longjmp
__gnu_Unwind_Save_VFP            libgcc: called only for frames whose unwind table says they saved VFP registers
__gnu_Unwind_Restore_VFP         libgcc: as above
__gnu_Unwind_Save_VFP_D          libgcc: as above
__gnu_Unwind_Restore_VFP_D       libgcc: as above
__gnu_Unwind_Save_VFP_D_16_to_31 libgcc: as above
__gnu_Unwind_Restore_VFP_D_16_to_31 libgcc: as above
__gnu_Unwind_Save_WMMXD          libgcc: called only for frames whose unwind table says they saved iWMMXt registers
__gnu_Unwind_Restore_WMMXD       libgcc: as above
__gnu_Unwind_Save_WMMXC          libgcc: as above
__gnu_Unwind_Restore_WMMXC       libgcc: as above
EOF
)
allowed=$(awk '{print $1}' <<<"$allowlist" | paste -sd '|')

# Mnemonics newer than ARMv4T (any condition and width suffix follows).
newer='clz|blx|ldrd|strd|pld|pli|ldrex[bhd]?|strex[bhd]?|clrex|dmb|dsb|isb|'\
'smul[bt][bt]|smulw[bt]|smla[bt][bt]|smlaw[bt]|smlal[bt][bt]|smuad|smusd|smlad|smlsd|smlald|smlsld|smmul|smmla|smmls|umaal|'\
'q(d)?(add|sub)|[su]?q(add|sub)(8|16)|[su]h?(add|sub)(8|16)|[su]h?(asx|sax)|[su]sat(16)?|'\
'[su]xta?(b|h|b16)|rev(16|sh)?|rbit|movw|movt|bfi|bfc|[su]bfx|[su]div|pkh(bt|tb)|sel|usada?8|'\
'v[a-z]+|f(ld|st)m[a-z]*|'\
'ldc2?l?|stc2?l?|mcr2?r?|mrc2?|mrrc2?|cdp2?|'\
'wfi|wfe|sev|yield|cps[a-z]*|setend|srs[a-z]*|rfe[a-z]*|bkpt'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Prints what is wrong with one program, nothing when it passes.
check() {
  local program=$1 name headers found
  name=$(basename "$program")
  local dir=$work/$name
  mkdir -p "$dir"
  headers=$("${prefix}readelf" -lA "$program")
  if grep -q 'INTERP' <<<"$headers" || "${prefix}readelf" -d "$program" 2>/dev/null | grep -q NEEDED; then
    echo "$name: not a static program"
  fi
  if ! grep -q 'Tag_CPU_arch: v4T' <<<"$headers"; then
    echo "$name: $(grep 'Tag_CPU_arch:' <<<"$headers" || echo 'no CPU architecture tag')"
  fi
  if ! "${prefix}readelf" -S "$program" | grep -q ' \.symtab '; then
    echo "$name: stripped, its code cannot be told from its data"
    return
  fi
  "${prefix}objdump" -d "$program" > "$dir/full"
  "${prefix}objdump" -d -m armv4t "$program" > "$dir/v4t"
  found=$(awk -v newer="^($newer)([a-z]{2})?([.][nw])?$" -v allowed="^($allowed)$" '
    function reading(line, field) {
      split(line, field, "\t")
      return field[2] "\t" field[3] "\t" field[4]
    }
    NR == FNR { if ($0 ~ /^ +[0-9a-f]+:\t/) full[$1] = reading($0); next }
    /^[0-9a-f]+ <.*>:$/ { fn = $2; gsub(/[<>:]/, "", fn); next }
    /^ +[0-9a-f]+:\t/ {
      if (fn ~ allowed) next
      named = full[$1]
      split(named, piece, "\t")
      word = piece[1]; gsub(/ /, "", word)
      insn = piece[2]
      if (insn == "" || insn ~ /^\.(word|short|byte)$/) next
      arm = length(word) == 8
      unconditional = arm && substr(word, 1, 1) == "f"
      coprocessor = arm && substr(word, 2, 1) ~ /[cde]/
      marked = $0 ~ /UNDEFINED|UNPREDICTABLE|undefined instruction/
      if (insn ~ newer || insn ~ /^\.inst/ || unconditional || coprocessor || (marked && reading($0) != named))
        print fn ": " insn " " piece[3]
    }' "$dir/full" "$dir/v4t")
  if [ -n "$found" ]; then
    echo "$name: $(wc -l <<<"$found") instructions newer than ARMv4T:"
    sort <<<"$found" | uniq -c | sort -rn | head -n 40
  fi
  rm -f "$dir/full" "$dir/v4t"
}

# The programs are checked side by side, as many at once as there are cores.
source "$(dirname "$0")/check-each-program.sh"
check_each_program "ARMv4T: $# programs, static, no newer instruction outside the allowlist" "$@"
