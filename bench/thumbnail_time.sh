#!/usr/bin/env bash
# Times kradin-puzzle's thumbnail of a puzzle of 1024-pixel pictures at 256 pixels, the whole
# command from reading the file to writing the PNG, beside its bare baseline: decoding the three
# pictures that show.
# Usage: bench/thumbnail_time.sh <build folder>
# Prints its figure as a BUDGET line for scripts/bench.sh (the budget is a plain 100 ms).
set -euo pipefail

build=${1:?usage: $0 <build folder>}
min_time=0.5
if [ "${KRADIN_BENCH_QUICK:-0}" = 1 ]; then
    min_time=0.01
fi

# Google Benchmark's CSV: name,iterations,real_time,cpu_time,time_unit,...
"$build/bench/kradin_thumbnail_bench" --benchmark_min_time="$min_time" \
    --benchmark_format=csv 2>/dev/null | awk -F, '
    /^"BM_Thumbnail1024At256"/ { whole = $3 }
    /^"BM_DecodeThreeSides1024"/ { bare = $3 }
    END {
        if (whole == "" || bare == "") { exit 1 }
        printf "thumbnail 1024 at 256: %.1f ms; decoding its three pictures alone: %.1f ms\n", whole, bare
        printf "BUDGET\tthumbnail: 1024-pixel puzzle at 256 (ms)\t%.2f\t100\tms\t1\n", whole
    }'
