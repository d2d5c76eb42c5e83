#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test. Tests that need a display get
# a virtual one when none is there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
build="${KRADIN_BUILD_DIR:-$top/build}"

if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
    display=:99
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
    export DISPLAY=$display
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X${display#:}" ] && break
        sleep 0.1
    done
fi
export GSETTINGS_BACKEND=memory

ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
