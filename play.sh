#!/usr/bin/env bash
# Builds the game with its demo mix and plays it from its own folder;
# arguments go to the game (./play.sh --scale 3, ./play.sh --help).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
steplane_install_packages
if [ ! -x build/game/steplane ]; then
  echo "building the game, about a minute the first time…"
  STEPLANE_SHOW_PROGRESS=1 steplane_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  echo "built; starting the game"
else
  steplane_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cd build/game
exec ./steplane "$@"
