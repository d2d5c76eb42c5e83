#!/usr/bin/env bash
# The whole play frame at 16^3 on large screens, 2560 x 1440 and 3840 x 2160, against the lean
# program at the same size: kradin_frame_budget under a virtual screen of 3840 x 2160, which
# measures the large sizes only where the screen holds them.
# Usage: bench/large_screens.sh <build folder>
# Prints its figures as BUDGET lines for scripts/bench.sh.
set -euo pipefail

build=$(cd "${1:?usage: $0 <build folder>}" && pwd)
# The server takes a display number no other uses and writes it when it is ready.
number=$(mktemp)
Xvfb -displayfd 1 -screen 0 3840x2160x24 -nolisten tcp >"$number" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$number"' EXIT
for _ in $(seq 100); do
    [ -s "$number" ] && break
    sleep 0.1
done
display=:$(head -n 1 "$number")
for size in 2560x1440 3840x2160; do
    DISPLAY=$display taskset -c 0,1 "$build/bench/kradin_frame_budget" "whole play frame 16^3, $size"
done
