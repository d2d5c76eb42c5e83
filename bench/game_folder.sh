# Helpers for the benchmarks that run the real game, sourced by them.

# Makes a game folder with the game's data and the bundled puzzles in $1, from the build folder
# $2, with the default settings (no config.ini: full screen at 800 x 600).
make_bench_game_folder() {
    KRADIN_BUILD_DIR="$2" bash "$(dirname "${BASH_SOURCE[0]}")/../scripts/make-game-folder.sh" \
        "$1" >/dev/null
}

# Waits until the game window is on the screen; false after 60 seconds.
wait_for_game_window() {
    for _ in $(seq 600); do
        if xwininfo -name "Kradin for Windows" 2>/dev/null | grep -q "IsViewable"; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# The CPU time process $1 has used so far, in clock ticks.
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# The median of the numbers on standard input.
median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
