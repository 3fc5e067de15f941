#!/usr/bin/env bash
# The handheld folder as it goes on the memory card, and its launcher:
#   HandheldPackageTest.sh HANDHELD_DIR READELF LAUNCHER
set -euo pipefail
handheld=$1
readelf=$2
launcher=$3
folder=$handheld/steplane
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

[ -x "$folder/steplane" ] || fail "no game binary in $folder"
[ -x "$folder/steplane.gpe" ] || fail "no launcher in $folder"
if "$readelf" -d "$folder/steplane" 2>/dev/null | grep -Eq 'RPATH|RUNPATH'; then
  fail "the game keeps a library path: $("$readelf" -d "$folder/steplane" | grep -E 'RPATH|RUNPATH')"
fi
for file in commandsgp2x commandsmenugp2x pad.bmp left.bmp hold2.bmp judgenote.bmp l1.bmp menusong.bmp loading.bmp; do
  [ -f "$folder/res/$file" ] || fail "res/$file missing"
done
[ -f "$folder/res/options" ] && fail "res/options shipped"
songs=$(find "$folder/songs/Demo Mix" -name "*.dwi" 2>/dev/null | wc -l || true)
[ "$songs" -ge 3 ] || fail "songs/Demo Mix holds $songs step files"
[ "$(find "$folder/songs" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l || true)" -eq 1 ] || fail "songs/ holds more than the demo mix"

# The zip holds the same files under steplane/.
listed=$(cmake -E tar tf "$handheld/steplane.zip" 2>/dev/null | grep -v "/$" | sort || true)
present=$(cd "$handheld" 2>/dev/null && find steplane -type f | sort || true)
[ "$listed" = "$present" ] || fail "the zip and the folder differ"

# The launcher changes into its own folder, whatever the caller's, and
# hands over to the binary there (a stand-in that reports its folder).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/card/steplane" "$work/elsewhere"
cp "$launcher" "$work/card/steplane/steplane.gpe"
printf '#!/bin/sh\necho "$$ $(pwd)"\n' > "$work/card/steplane/steplane"
chmod +x "$work/card/steplane/steplane"
ran=$(cd "$work/elsewhere" && sh -c 'echo $$; exec sh ../card/steplane/steplane.gpe')
shell_pid=$(echo "$ran" | sed -n 1p)
read -r game_pid game_dir <<<"$(echo "$ran" | sed -n 2p)"
[ "$game_dir" = "$work/card/steplane" ] || fail "the launcher ran the game in $game_dir"
[ "$game_pid" = "$shell_pid" ] || fail "the launcher did not hand its process over to the game"

[ "$failures" -eq 0 ] && echo "handheld folder and launcher: all checks passed"
[ "$failures" -eq 0 ]
