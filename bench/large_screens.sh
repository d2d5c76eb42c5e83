#!/usr/bin/env bash
# The whole play frame at 16^3 on large screens, 2560 x 1440 and 3840 x 2160, against the lean
# program at the same size: kradin_frame_budget under a virtual screen of 3840 x 2160, which
# measures the large sizes only where the screen holds them.
# Usage: bench/large_screens.sh <build folder>
# Prints its figures as BUDGET lines for scripts/bench.sh.
set -euo pipefail

build=$(cd "${1:?usage: $0 <build folder>}" && pwd)
display=:${KRADIN_LARGE_DISPLAY:-96}
Xvfb "$display" -screen 0 3840x2160x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
done
for size in 2560x1440 3840x2160; do
    DISPLAY=$display taskset -c 0,1 "$build/bench/kradin_frame_budget" "whole play frame 16^3, $size"
done
