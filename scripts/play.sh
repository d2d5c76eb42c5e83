#!/usr/bin/env bash
# Sets up a fresh machine, builds Kradin and starts the game on its bundled puzzles.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
build="${KRADIN_BUILD_DIR:-$top/build}"
if [ ! -x "$build/game/KradinWin" ]; then
    echo "The game KradinWin is not built yet: only the puzzle formats and the kradin-puzzle tool exist so far." >&2
    exit 1
fi
