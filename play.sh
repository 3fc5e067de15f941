#!/usr/bin/env bash
# Builds the game with its demo mix and plays it from its own folder;
# arguments go to the game (./play.sh --scale 3, ./play.sh --help).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
steplane_install_packages
steplane_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cd build/game
exec ./steplane "$@"
