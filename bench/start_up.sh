#!/usr/bin/env bash
# The game's start-up with 200 and with 2,000 puzzles in Puzzles/, from exec to its first
# main-menu frame shown, against a bare SDL2 + OpenGL program (kradin_bare_window) that opens the
# same window and presents one cleared frame; and what each puzzle adds. Both are started the same
# way, alternately, under the current DISPLAY with the default settings (full screen at
# 800 x 600), and both write the moment their first frame's swap returned into the file
# KRADIN_FIRST_FRAME_STAMP names (the system clock, as `date +%s%N` reads it just before the
# exec); the medians are compared. The game leaves after its first frame too
# (KRADIN_FIRST_FRAME_ONLY=1, as if its window were closed), and the time from exec to exit of
# each is printed beside, outside the budget: closing the window and the sound device is no part
# of starting up.
# Usage: bench/start_up.sh <build folder>
# Prints its figures as BUDGET lines for scripts/bench.sh (1.2 x the bare program with 200 puzzles,
# 1.5 x with 2,000).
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

# Puzzle files under other names, links to the bundled ones: the game reads each one's header.
bundled=("$folder"/Puzzles/*.kdp)
mkdir "$folder/bundled"
mv "${bundled[@]}" "$folder/bundled/"
bundled=("$folder"/bundled/*.kdp)
puzzles_up_to() {
    for i in $(seq "$(find "$folder/Puzzles" -name '*.kdp' | wc -l)" $(($1 - 1))); do
        source=${bundled[$((i % ${#bundled[@]}))]}
        ln "$source" "$folder/Puzzles/$(printf '%04d' "$i")-${source##*/}"
    done
}

# Milliseconds from exec to the first frame shown and from exec to exit of a command run in the
# game folder, as "FIRST EXIT".
milliseconds() {
    local start stamp=$folder/first-frame
    rm -f "$stamp"
    start=$(date +%s%N)
    (cd "$folder" && KRADIN_FIRST_FRAME_STAMP=$stamp exec "$@" >/dev/null 2>&1)
    local end
    end=$(date +%s%N)
    [ -s "$stamp" ] || { echo "no first frame from $*" >&2; exit 1; }
    echo "$((($(<"$stamp") - start) / 1000000)) $(((end - start) / 1000000))"
}

declare -A game
for count in 200 2000; do
    puzzles_up_to "$count"
    bare_times=() bare_exits=() game_times=() game_exits=()
    for _ in $(seq "$runs"); do
        read -r first last < <(milliseconds "$build/bench/kradin_bare_window" 800 600 --full-screen)
        bare_times+=("$first") bare_exits+=("$last")
        read -r first last < <(milliseconds env SDL_AUDIODRIVER=dummy KRADIN_FIRST_FRAME_ONLY=1 \
            "$build/game/KradinWin")
        game_times+=("$first") game_exits+=("$last")
    done
    echo "bare program, to the first frame (ms): ${bare_times[*]}"
    echo "game with $count puzzles, to the first frame (ms): ${game_times[*]}"
    echo "exec to exit (ms), not budgeted: bare $(printf '%s\n' "${bare_exits[@]}" | median)," \
        "game $(printf '%s\n' "${game_exits[@]}" | median)"
    bare=$(printf '%s\n' "${bare_times[@]}" | median)
    game[$count]=$(printf '%s\n' "${game_times[@]}" | median)
    allowed=$([ "$count" = 200 ] && echo 1.2 || echo 1.5)
    printf 'BUDGET\tstart-up: exec to the first main-menu frame, %s puzzles\t%s\t%s\tms\t%s\n' \
        "$count" "${game[$count]}" "$bare" "$allowed"
done
echo "start-up cost per puzzle: $(echo "${game[2000]} ${game[200]}" |
    awk '{ printf "%.1f", ($1 - $2) * 1000 / 1800 }') microseconds"
