#!/usr/bin/env bash
# Runs the benchmark suite and prints every budget: the figure, its baseline, the ratio and the
# budget (the largest ratio allowed).
#
# Usage: scripts/bench.sh [--quick]
#   --quick  runs every benchmark once, briefly, to show it still works; figures are then noise
#            and budgets are not judged.
#
# Each step below is a program or script that prints its figures as lines
#   BUDGET<TAB>name<TAB>figure<TAB>baseline<TAB>unit<TAB>largest ratio allowed
# and anything else it likes; KRADIN_BENCH_QUICK=1 in its environment asks for the short run.
# A budget that is a plain limit gives the limit as its baseline and 1 as its ratio.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${KRADIN_BUILD_DIR:-$top/build}"

quick=0
if [ "${1:-}" = "--quick" ]; then
    quick=1
fi
export KRADIN_BENCH_QUICK=$quick

if [ ! -x "$build/bench/kradin_puzzle_bench" ]; then
    "$top/scripts/setup.sh"
    "$top/scripts/build.sh"
fi

# Window benchmarks need a display; a virtual one is started when there is none, large enough
# for a 1920 x 1080 window.
virtual_display=:97
virtual_screen=1920x1080x24
source "$top/scripts/virtual-display.sh"

steps=(
    "taskset -c 0,1 $build/bench/kradin_frame_budget"
    "bash $top/bench/large_screens.sh $build"
    "taskset -c 0,1 $build/bench/kradin_solver_bench"
    "bash $top/bench/shuffle_instructions.sh $build"
    "bash $top/bench/thumbnail_time.sh $build"
    "bash $top/bench/thumbnail_memory.sh $build"
    "bash $top/bench/preview_time.sh $build"
    "$build/bench/kradin_load_bench"
    "bash $top/bench/photo_pack.sh $build"
    "bash $top/bench/menu_cpu.sh $build"
    "bash $top/bench/start_up.sh $build"
    "bash $top/bench/play_bench.sh $build latency"
    "bash $top/bench/play_bench.sh $build memory"
    "bash $top/bench/play_bench.sh $build rate 800x600"
    "bash $top/bench/play_bench.sh $build rate 1920x1080"
    "bash $top/bench/play_bench.sh $build desktop-rate 1920x1080"
    "taskset -c 0,1 bash $top/bench/play_bench.sh $build idle 800x600"
    "taskset -c 0,1 bash $top/bench/play_bench.sh $build idle 1920x1080"
)

results=$(mktemp)
output=$(mktemp)
trap 'rm -f "$results" "$output"; [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
failed=0
for step in "${steps[@]}"; do
    echo "== $step" >&2
    # The step's output is shown on standard error as it comes, through tee's own standard
    # output (tee opening /dev/stderr would truncate a log file there and lose what came
    # before), and kept to read its budgets from.
    if ! $step | tee "$output" >&2 || ! grep '^BUDGET' "$output" >>"$results"; then
        echo "FAILED: $step" >&2
        failed=1
    fi
done

echo
awk -F'\t' -v quick="$quick" '
    BEGIN {
        printf "%-52s %12s %12s %-8s %7s %7s  %s\n", "budget", "figure", "baseline", "unit",
            "ratio", "allowed", "result"
    }
    {
        ratio = ($4 > 0) ? $3 / $4 : 0
        verdict = quick ? "(quick run)" : (ratio <= $6 ? "met" : "NOT MET")
        if (!quick && ratio > $6) missed++
        printf "%-52s %12.4g %12.4g %-8s %7.2f %7.2f  %s\n", $2, $3, $4, $5, ratio, $6, verdict
    }
    END { if (missed) printf "\n%d budget(s) not met\n", missed }
' "$results"
exit $failed
