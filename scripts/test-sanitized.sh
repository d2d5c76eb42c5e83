#!/usr/bin/env bash
# Builds the programs and tests with AddressSanitizer and UndefinedBehaviorSanitizer in their own
# build folder and runs the unit, integration and rendering tests there, the editor's 3-D preview
# among them; the end-to-end tests, which start whole programs, run in the normal build
# (scripts/test.sh). A finding fails the test
# it came up in. Leaks are not looked for: Mesa's GL driver keeps memory that it never frees and
# is unloaded before the leak check runs, so its leaks cannot be told from others by library.
# Usage: scripts/test-sanitized.sh [CTEST ARGUMENTS...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
build="${KRADIN_SANITIZE_BUILD_DIR:-$top/build-asan}"

# The build runs the tests to list their cases, so the options hold from here on.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The sanitized programs that the tests start run without sound.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
# Warnings are checked by the normal build; the sanitizers' instrumentation makes the compiler
# warn about code it cannot see through, so they are not errors here. Fortified C library calls
# would go past the sanitizers' own checks of them.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRADIN_WERROR=OFF \
    -DKRADIN_BUILD_BENCHMARKS=OFF -DKRADIN_HARDENING=OFF -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"

source "$top/scripts/virtual-display.sh"

ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -LE e2e "$@"
