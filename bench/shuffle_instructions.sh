#!/usr/bin/env bash
# Counts the instructions of one accepted slide of the Impossible shuffle on a 16 x 16 x 16 box
# with callgrind: instructions spent inside Shuffle / (calls of Shuffle x 13520 slides).
# Usage: bench/shuffle_instructions.sh <build folder>
# Prints its figure as a BUDGET line for scripts/bench.sh (the budget is 1000 instructions).
set -euo pipefail

build=${1:?usage: $0 <build folder>}
out=$(mktemp)
trap 'rm -f "$out"' EXIT

valgrind --tool=callgrind --toggle-collect='kradin::Shuffle(*' --callgrind-out-file="$out" \
    "$build/bench/kradin_puzzle_bench" --benchmark_filter=BM_ShuffleImpossible \
    --benchmark_min_time=0.05 >/dev/null 2>&1

instructions=$(callgrind_annotate --auto=no "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
calls=$(callgrind_annotate --auto=no --inclusive=yes --tree=calling "$out" 2>/dev/null |
    sed -n 's/.*> .*kradin::Shuffle(.*(\([0-9]*\)x).*/\1/p' | head -n 1)
slides=$((calls * 13520))
echo "instructions in Shuffle: $instructions over $calls shuffles of 13520 accepted slides"
echo "instructions per accepted slide: $((instructions / slides))"
printf 'BUDGET\tmodel: instructions per accepted slide (16^3 Impossible)\t%d\t1000\tinstr\t1\n' \
    "$((instructions / slides))"
