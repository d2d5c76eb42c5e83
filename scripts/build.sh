#!/usr/bin/env bash
# Configures and builds Kradin in ./build (warnings are errors).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${KRADIN_BUILD_DIR:-$top/build}"
generator=()
if command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRADIN_WERROR=ON
fi
cmake --build "$build" -j "$(nproc)"
