#!/usr/bin/env bash
# Runs kradin_play_bench on a game folder whose one puzzle is 16 x 16 x 16 with six 1024 x 1024
# pictures, under the current DISPLAY with the default settings. The puzzle is made with
# kradin-puzzle pack from generated pictures, kept in the build folder and made again only when
# the programs that make it have been rebuilt.
# Usage: bench/play_bench.sh <build folder> latency|memory|rate|desktop-rate|idle [WxH]
# (rate and idle play in a window of W x H pixels, desktop-rate in a desktop window of that size.)
# Prints the figures as BUDGET lines for scripts/bench.sh.
set -euo pipefail

usage="usage: $0 <build folder> latency|memory|rate|desktop-rate|idle [WxH]"
build=$(cd "${1:?$usage}" && pwd)
mode=${2:?$usage}
size=()
if [ "$mode" = rate ] || [ "$mode" = desktop-rate ] || [ "$mode" = idle ]; then
    size=("${3:?$usage}")
fi
source "$(dirname "$0")/game_folder.sh"

bench=$build/bench/kradin_play_bench
packer=$build/cli/kradin-puzzle
puzzle=$build/bench/data/bench-16x16x16-1024.kdp

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ ! -f "$puzzle" ] || [ "$bench" -nt "$puzzle" ] || [ "$packer" -nt "$puzzle" ]; then
    mkdir -p "$work/sides" "${puzzle%/*}"
    "$bench" pictures "$work/sides"
    sides=()
    for side in front right back left top bottom; do
        sides+=("--$side" "$work/sides/$side.png")
    done
    "$packer" pack --size 16x16x16 --resolution 1024x1024x1024 --name "Bench" "${sides[@]}" \
        -o "$work/bench.kdp" >/dev/null
    mv "$work/bench.kdp" "$puzzle"
fi

folder=$work/game
make_bench_game_folder "$folder" "$build"
rm "$folder"/Puzzles/*.kdp
cp "$puzzle" "$folder/Puzzles/"

# With no sound card the game would stop on its message box; the dummy driver still mixes.
SDL_AUDIODRIVER=dummy "$bench" "$mode" "$folder" "${size[@]}"
