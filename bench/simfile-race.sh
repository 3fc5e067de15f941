#!/usr/bin/env bash
# Our SM/SSC reader against the npm package simfile-parser on the same real
# step files (../shared/realdata/sm), measured side by side in one run:
# bench/simfile-race.sh [BUILD_DIR] [PAIRS]. Each side reads every file
# whole, 20 rounds per process, and reports its median round; the pairs
# alternate the two processes, and the medians of both sides give the ratio.
# Needs node and npm (the package is installed into a temporary folder).
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
pairs=${2:-5}
files=$(cd "$(dirname "$0")/../../shared/realdata/sm" && pwd)
work=$(mktemp -d /tmp/steplane-simfile-race-XXXXXX)
trap 'rm -rf "$work"' EXIT

# The package reads a song folder: one folder per file, the file linked in.
i=0
while IFS= read -r -d '' file; do
  i=$((i + 1))
  mkdir -p "$work/songs/$i"
  ln -s "$file" "$work/songs/$i/$(basename "$file")"
done < <(find "$files" -type f \( -name '*.sm' -o -name '*.ssc' \) -print0 | sort -z)
(cd "$work" && npm init -y >/dev/null && npm install --silent --no-audit --no-fund simfile-parser@0.9.0 >/dev/null)
cat >"$work/race.mjs" <<'JS'
import { parseSong } from "simfile-parser";
import { readdirSync } from "node:fs";
const root = process.argv[2];
const dirs = readdirSync(root).map((d) => root + "/" + d);
const times = [];
for (let r = 0; r < 20; ++r) {
  const start = process.hrtime.bigint();
  for (const dir of dirs) parseSong(dir);
  times.push(Number(process.hrtime.bigint() - start) / 1e6);
}
times.sort((a, b) => a - b);
console.log(JSON.stringify({ median: times[times.length >> 1], files: dirs.length }));
JS

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
field() { sed -E "s/.*\"$1\":([0-9.]+).*/\1/"; }
ours=() theirs=()
for _ in $(seq "$pairs"); do
  ours+=("$("$build/bench/bench-simfiles" "$work/songs" 20 | field median)")
  theirs+=("$(cd "$work" && node race.mjs "$work/songs" | field median)")
done
a=$(printf '%s\n' "${ours[@]}" | median)
b=$(printf '%s\n' "${theirs[@]}" | median)
echo "reading $i real SM/SSC files whole, median of $pairs pairs of 20-round medians:"
echo "  steplane readSimfile: $a ms a round"
echo "  simfile-parser 0.9.0: $b ms a round"
awk -v a="$a" -v b="$b" 'BEGIN {printf "  ours is %.1fx faster\n", b / a}'
