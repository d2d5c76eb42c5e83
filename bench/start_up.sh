#!/usr/bin/env bash
# The game's start-up with 200 puzzles in Puzzles/, from exec to its first main-menu frame, against
# a bare SDL2 + OpenGL program (kradin_bare_window) that opens the same window, presents one
# cleared frame and leaves. The game leaves after its first frame too (KRADIN_FIRST_FRAME_ONLY=1,
# as if its window were closed). Both are timed from exec to exit, alternately, under the current
# DISPLAY with the default settings (full screen at 800 x 600); the medians are compared.
# Usage: bench/start_up.sh <build folder>
# Prints its figure as a BUDGET line for scripts/bench.sh (the budget is 1.5 x the bare program).
set -euo pipefail

build=$(cd "${1:?usage: $0 <build folder>}" && pwd)
source "$(dirname "$0")/game_folder.sh"

runs=9
if [ "${KRADIN_BENCH_QUICK:-0}" = 1 ]; then
    runs=1
fi

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
make_bench_game_folder "$folder" "$build"

# 200 puzzle files: copies of the bundled ones under other names.
bundled=("$folder"/Puzzles/*.kdp)
for i in $(seq 0 199); do
    source=${bundled[$((i % ${#bundled[@]}))]}
    cp "$source" "$folder/Puzzles/$(printf '%03d' "$i")-${source##*/}"
done
rm "${bundled[@]}"

# Milliseconds from exec to exit of a command run in the game folder.
milliseconds() {
    local start
    start=$(date +%s%N)
    (cd "$folder" && exec "$@" >/dev/null 2>&1)
    echo $((($(date +%s%N) - start) / 1000000))
}

bare_times=()
game_times=()
for _ in $(seq "$runs"); do
    bare_times+=("$(milliseconds "$build/bench/kradin_bare_window" 800 600 --full-screen)")
    game_times+=("$(milliseconds env SDL_AUDIODRIVER=dummy KRADIN_FIRST_FRAME_ONLY=1 \
        "$build/game/KradinWin")")
done
echo "bare program (ms): ${bare_times[*]}"
echo "game with 200 puzzles (ms): ${game_times[*]}"
bare=$(printf '%s\n' "${bare_times[@]}" | median)
game=$(printf '%s\n' "${game_times[@]}" | median)
printf 'BUDGET\tstart-up: exec to the first main-menu frame, 200 puzzles\t%s\t%s\tms\t1.5\n' \
    "$game" "$bare"
