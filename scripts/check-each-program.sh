# Sourced by the program checks (check-armv4t.sh, check-oabi.sh): runs the
# caller's check function on every program given, as many at once as there
# are cores, each into a report of its own in $work; prints the reports
# that say anything, or passed when none does, and returns whether none did.
#
#   check_each_program PASSED_LINE PROGRAM...
check_each_program() {
  local passed=$1
  shift
  local index=0 program
  for program in "$@"; do
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
    index=$((index + 1))
    { check "$program" || echo "$program: could not be checked"; } > "$work/$index.report" 2>&1 &
  done
  wait
  local failures=0 report
  for report in $(seq "$index"); do
    if [ -s "$work/$report.report" ]; then
      cat "$work/$report.report"
      failures=$((failures + 1))
    fi
  done
  [ "$failures" -eq 0 ] && echo "$passed"
  [ "$failures" -eq 0 ]
}
