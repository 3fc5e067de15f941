#!/usr/bin/env bash
# Renders the song select and the game moment that tests/assets/ScreensTest
# compares against, into tests/assets/expected/, from a fresh copy of the
# build's game folder: scripts/update-expected-screens.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target steplane-screens game_art demo_mix -- --no-print-directory >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game" "$work/out"
cp -r "$build/game/res" "$build/game/songs" "$work/game/"
rm -f "$work/game/res/scores" "$work/game/res/settings"
"$build/tools/steplane-screens" "$work/game" "$work/out"
cp "$work/out/song-select.png" "$work/out/game.png" tests/assets/expected/
echo "tests/assets/expected/: song-select.png and game.png made anew"
