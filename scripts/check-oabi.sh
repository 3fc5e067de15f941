#!/usr/bin/env bash
# Fails when a program could not run on the console's kernel, Linux 2.4 of
# the old ARM ABI, naming the program and the function:
#
#   scripts/check-oabi.sh TOOL_PREFIX CALL_TABLE PROGRAM...
#
# CALL_TABLE is scripts/linux24-arm-calls.txt (2.4's calls.S: "n name",
# sys_ni_syscall for an empty slot). In every program (unstripped, as for
# scripts/check-armv4t.sh)
#   - each swi names a call of the table that is not empty there: 2.4
#     takes the call number from the instruction, 0x900000+n; an "svc 0"
#     (the EABI's call, number in r7) is call 0x900000 to it, and fails;
#   - no word and no address computed by mov or mvn and add or sub with
#     immediates reaches the kernel's helper page (0xffff0f00-0xffff0fff),
#     which 2.4 maps without user access: the EABI's atomics, barrier and
#     thread pointer are calls into it. A word that is loaded and added
#     to pc is an offset to code nearby (-61 KB lands in that range), not
#     an address.
# qemu-arm takes both kinds of call and serves the helper page, so a run
# under it cannot show either fault; this check can.
set -euo pipefail
prefix=$1
table=$2
shift 2
calls=$(grep -v '^#' "$table" | awk '$2 != "sys_ni_syscall" { printf "%s ", $1 }')

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Prints what is wrong with one program, nothing when it passes.
check() {
  local program=$1 name
  name=$(basename "$program")
  if ! "${prefix}readelf" -S "$program" | grep -q ' \.symtab '; then
    echo "$name: stripped, its code cannot be told from its data"
    return
  fi
  "${prefix}objdump" -d "$program" | awk -v name="$name" -v calls="$calls" '
    BEGIN { n = split(calls, table, " "); for (i = 1; i <= n; i++) known[table[i]] = 1 }
    function helper(v) { return v >= 4294905600 && v <= 4294905855 }
    # A number as objdump writes it: decimal, or hexadecimal after 0x.
    function number(text,   v, i, sign) {
      sub(/^#/, "", text)
      sign = 1
      if (text ~ /^-/) { sign = -1; text = substr(text, 2) }
      if (text !~ /^0x/) return sign * (text + 0)
      v = 0
      for (i = 3; i <= length(text); i++) v = v * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
      return sign * v
    }
    /^[0-9a-f]+ <.*>:$/ { fn = $2; gsub(/[<>:]/, "", fn); delete value; delete loaded; next }
    /^ +[0-9a-f]+:\t/ {
      split($0, field, "\t")
      at = field[1]; gsub(/[ :]/, "", at)
      insn = field[3]; args = field[4]
      literal = ""
      if (match($0, /@ [0-9a-f]+ </)) literal = substr($0, RSTART + 2, RLENGTH - 4)
      sub(/[ \t]*;.*$/, "", args); sub(/[ \t]*@.*$/, "", args)
      if (insn ~ /^\.word$/) {
        word = number(args)
        # A word added to pc is an offset to code or data nearby, whatever its value.
        if (helper(word) && !(at in offset)) report(sprintf("%s: the word 0x%08x is an address in the helper page", fn, word))
        next
      }
      if (insn ~ /^(svc|swi)/) {
        imm = number(args)
        if (imm == 0) { eabi[fn]++; sites++ }
        else if (imm < 9437184 || !((imm - 9437184) in known))
          report(sprintf("%s: svc 0x%x, not a call of the 2.4 table", fn, imm))
        next
      }
      # Constants built in a register: mov or mvn, then add or sub.
      split(args, operand, /, */)
      reg = operand[1]
      if (insn ~ /^ldr/ && args ~ /\[pc, #/ && literal != "") { loaded[reg] = literal; delete value[reg]; next }
      if (insn ~ /^add/ && operand[2] == "pc" && (operand[3] in loaded)) offset[loaded[operand[3]]] = 1
      if (insn ~ /^add/ && operand[3] == "pc" && (operand[2] in loaded)) offset[loaded[operand[2]]] = 1
      delete loaded[reg]
      if (insn ~ /^(mov|mvn)[a-z]*$/ && operand[2] ~ /^#/ && operand[3] == "") {
        v = number(operand[2])
        if (insn ~ /^mvn/) v = 4294967295 - v
        value[reg] = v
      } else if (insn ~ /^(add|sub)[a-z]*$/ && operand[3] ~ /^#/ && (operand[2] in value)) {
        v = value[operand[2]]; k = number(operand[3])
        v = insn ~ /^add/ ? v + k : v - k
        value[reg] = (v + 4294967296) % 4294967296
      } else {
        delete value[reg]
        next
      }
      if (helper(value[reg]))
        report(sprintf("%s: %s %s computes 0x%08x, an address in the helper page", fn, insn, args, value[reg]))
    }
    # One line a fault, at most 20; the EABI calls summed up by function.
    function report(line) { if (!(line in seen)) { seen[line] = 1; if (++lines <= 20) print name ": " line } }
    END {
      if (lines > 20) printf "%s: %d more faults\n", name, lines - 20
      if (sites) {
        count = 0; list = ""
        for (f in eabi) if (++count <= 8) list = list (count > 1 ? ", " : "") f
        printf "%s: %d svc 0 (EABI calls; 2.4 reads call 0x900000) in %d functions: %s%s\n", name, sites, count, list, (count > 8 ? ", ..." : "")
      }
    }' 
}

# The programs are checked side by side, as many at once as there are cores.
source "$(dirname "$0")/check-each-program.sh"
check_each_program "Linux 2.4 old ABI: $# programs, every swi in the 2.4 table, no svc 0, no helper-page address" "$@"
