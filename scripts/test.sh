#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test. Tests that need a display get
# a virtual one when none is there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
build="${KRADIN_BUILD_DIR:-$top/build}"

source "$top/scripts/virtual-display.sh"

ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
