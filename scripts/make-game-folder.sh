#!/usr/bin/env bash
# Makes or completes a game folder: Puzzles/ with the bundled puzzles, Saves/, Sounds/,
# skin.png, logo.png and the title font k-title.ttf.
#
#   scripts/make-game-folder.sh DIR
#
# Builds nothing: the build folder (build/, or KRADIN_BUILD_DIR) must already hold the game and
# its data (share/kradin, made by the build). The game does the work, as the installed game does
# for a player's game folder at every start (kradin --folder DIR --prepare); the title font comes
# from its font package (League Spartan Bold, fonts-league-spartan, or the CMake setting
# KRADIN_TITLE_FONT).
#
# What the player made is never touched: puzzles they added, Saves/, config.ini, scores.kds and
# skin.cfg stay as they are. A bundled puzzle is copied only when its file is missing, so its
# puzzle identity, which keys saved games and best times, never changes. The game's own data
# (skin.png, logo.png, Sounds/*.wav, k-title.ttf) is brought up to date with the build when it
# differs, each file whole or not at all; a complete folder is left as it is.
set -euo pipefail

if [ $# -ne 1 ] || [ -z "$1" ]; then
    echo "Usage: $0 DIR" >&2
    exit 2
fi
top=$(cd "$(dirname "$0")/.." && pwd)
build="${KRADIN_BUILD_DIR:-$top/build}"
game="$build/game/KradinWin"

if [ ! -x "$game" ]; then
    echo "$0: $game is missing: build first (scripts/build.sh)" >&2
    exit 1
fi
exec "$game" --folder "$1" --prepare
