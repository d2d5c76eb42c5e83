#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# its own build folder, then runs each in turn for SECONDS (default 60) on its seed corpus
# fuzz/corpus/<target>, with fuzz/<target>.dict when there is one. What a run adds to the corpus
# goes to a scratch folder in the build folder, never into the kept seeds; an input that breaks a
# reader is saved there as <target>-crash-*, and the script ends with an error once every target
# has run.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (targets without fuzz_, e.g. config)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift $(($# > 0 ? 1 : 0))
"$top/scripts/setup.sh"
build="${KRADIN_FUZZ_BUILD_DIR:-$top/build-fuzz}"

launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKRADIN_BUILD_FUZZERS=ON \
    -DKRADIN_BUILD_TESTS=OFF -DKRADIN_BUILD_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" --target fuzzers

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for fuzzer in "$build"/fuzz/fuzz_*; do
        [ -x "$fuzzer" ] && targets+=("${fuzzer##*/fuzz_}")
    done
fi

# Leaks of third-party libraries on damaged input, which no caller can free, are not findings
# (fuzz/lsan.supp names them). GLib is built without frame pointers, so the targets that read
# through libgsf record whole stacks of their allocations for the names to be matched.
export LSAN_OPTIONS="suppressions=$top/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
through_libgsf=(legacy_puzzle puzzle_document)

# Readers that take a path get each input as a file in a folder of the target's own under TMPDIR.
# On a RAM-backed folder that costs a quarter of what it does on disk, so /dev/shm is used when
# there is one (KRADIN_FUZZ_TMPDIR chooses another).
input_root=${KRADIN_FUZZ_TMPDIR:-}
if [ -z "$input_root" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    input_root=/dev/shm
fi
input_root=${input_root:-${TMPDIR:-/tmp}}

failed=()
for target in "${targets[@]}"; do
    found="$build/fuzz/found/$target"
    mkdir -p "$found"
    options=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$found-")
    if [ -f "$top/fuzz/$target.dict" ]; then
        options+=(-dict="$top/fuzz/$target.dict")
    fi
    corpora=("$found")
    if [ -d "$top/fuzz/corpus/$target" ]; then
        corpora+=("$top/fuzz/corpus/$target")
    fi
    log="$build/fuzz/$target.log"
    asan_options=${ASAN_OPTIONS:-}
    if [[ " ${through_libgsf[*]} " == *" $target "* ]]; then
        asan_options="fast_unwind_on_malloc=0${asan_options:+:$asan_options}"
    fi
    if TMPDIR=$input_root ASAN_OPTIONS=$asan_options "$build/fuzz/fuzz_$target" "${options[@]}" "${corpora[@]}" \
        >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz_$target: ${runs:-?} executions in $seconds s, no finding"
    else
        echo "fuzz_$target: FINDING (report in $log)"
        grep -m1 -E "ERROR|runtime error|deadly signal" "$log" || true
        failed+=("$target")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "Findings in: ${failed[*]}" >&2
    exit 1
fi
