#!/usr/bin/env bash
# Sets up a fresh machine, builds Kradin and starts the game on its bundled puzzles in the game
# folder $KRADIN_GAME_FOLDER, by default ${XDG_DATA_HOME:-~/.local/share}/kradin, which the game
# makes or completes first; what a player keeps there is never overwritten.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
build="${KRADIN_BUILD_DIR:-$top/build}"
folder="${KRADIN_GAME_FOLDER:-${XDG_DATA_HOME:-$HOME/.local/share}/kradin}"
exec "$build/game/KradinWin" --folder "$folder"
