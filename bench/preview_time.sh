#!/usr/bin/env bash
# Times the puzzle list's preview of a 16 x 16 x 16 puzzle of 1024-pixel pictures, made aside
# while the list goes on, and what looking for a made preview costs each frame among 200 puzzles.
# Usage: bench/preview_time.sh <build folder>
# Prints its figures as BUDGET lines for scripts/bench.sh: a preview is made within 150 ms, so
# that it shows soon after the list stops on a puzzle; a look for it takes within 1 % of a frame
# at 60 frames a second (0.17 ms), so that scrolling stays instant.
set -euo pipefail

build=${1:?usage: $0 <build folder>}
min_time=0.5
if [ "${KRADIN_BENCH_QUICK:-0}" = 1 ]; then
    min_time=0.01
fi

# Google Benchmark's CSV: name,iterations,real_time,cpu_time,time_unit,...
"$build/bench/kradin_thumbnail_bench" --benchmark_filter='Preview' \
    --benchmark_min_time="$min_time" --benchmark_format=csv 2>/dev/null | awk -F, '
    /^"BM_Preview1024At159"/ { made = $3 }
    /^"BM_PreviewLookupAmong200"/ { look = $3 }
    END {
        if (made == "" || look == "") { exit 1 }
        printf "preview of a 1024-pixel 16^3 puzzle: %.1f ms; a look for a made one: %.2f us\n", made, look
        printf "BUDGET\tpreview: 1024-pixel puzzle at 159 (ms)\t%.2f\t150\tms\t1\n", made
        printf "BUDGET\tpreview: a look among 200 (ms)\t%.4f\t0.17\tms\t1\n", look / 1000
    }'
