#!/usr/bin/env bash
# The share of a core the game takes while it sits at the main menu, under the current DISPLAY
# (Xvfb in the suite) with the default settings: CPU time (user + system, from /proc) over wall
# time, the median of several samples of two seconds taken once the menu has settled.
# Usage: bench/menu_cpu.sh <build folder>
# Prints its figure as a BUDGET line for scripts/bench.sh (the limit is 15 % of a core).
set -euo pipefail

build=$(cd "${1:?usage: $0 <build folder>}" && pwd)
source "$(dirname "$0")/game_folder.sh"

samples=5
sample_seconds=2
settle_seconds=2
if [ "${KRADIN_BENCH_QUICK:-0}" = 1 ]; then
    samples=3
    sample_seconds=0.3
    settle_seconds=0.5
fi

folder=$(mktemp -d)
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    rm -rf "$folder"
}
trap cleanup EXIT
make_bench_game_folder "$folder" "$build"

# With no sound card the game would stop on its message box; the dummy driver still mixes.
(cd "$folder" && exec env SDL_AUDIODRIVER=dummy "$build/game/KradinWin" >/dev/null 2>&1) &
game_pid=$!
wait_for_game_window
sleep "$settle_seconds"

ticks_per_second=$(getconf CLK_TCK)
shares=()
for _ in $(seq "$samples"); do
    ticks=$(cpu_ticks "$game_pid")
    start=$(date +%s%N)
    sleep "$sample_seconds"
    ticks=$(($(cpu_ticks "$game_pid") - ticks))
    nanoseconds=$(($(date +%s%N) - start))
    shares+=("$(awk -v t="$ticks" -v hz="$ticks_per_second" -v ns="$nanoseconds" \
        'BEGIN { printf "%.2f", 100 * t / hz / (ns / 1e9) }')")
done
echo "CPU share of each sample (%): ${shares[*]}"
share=$(printf '%s\n' "${shares[@]}" | median)
printf 'BUDGET\tmenu: CPU share at the main menu (%% of a core)\t%s\t15\t%%\t1\n' "$share"
