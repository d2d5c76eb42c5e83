#!/usr/bin/env bash
# Peak memory of kradin-puzzle's thumbnail, which a file manager runs on every puzzle it shows,
# downloaded ones among them: over every input of the fuzz corpora (a puzzle whose six records
# declare 10000 x 10000 pixels among them), and over a puzzle whose records have the largest
# pictures a side may have, 2048 pixels each way.
# Usage: bench/thumbnail_memory.sh <build folder>
# Prints the largest peak as a BUDGET line for scripts/bench.sh (the budget is a plain 128 MiB).
set -euo pipefail

build=${1:?usage: $0 <build folder>}
top=$(cd "$(dirname "$0")/.." && pwd)
tool=$build/cli/kradin-puzzle
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The largest puzzle: a 2 x 2 x 2 header from the corpus, then six records, each its byte count
# (32 bits, little-endian) and a photograph-like JPEG of the most pixels a side may have. The
# photographs are made once and kept with the build.
side=2048
photos="$build/bench/photos-${side}x${side}"
if [ ! -f "$photos/photo6.jpg" ]; then
    "$build/bench/kradin_make_photos" "$side" "$side" 6 "$photos"
fi
largest=$work/largest-sides.kdp
head -c 160 "$top/fuzz/corpus/puzzle_file/six-sides.kdp" >"$largest"
for i in 1 2 3 4 5 6; do
    bytes=$(stat -c %s "$photos/photo$i.jpg")
    printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((bytes & 255)) $((bytes >> 8 & 255)) \
        $((bytes >> 16 & 255)) $((bytes >> 24 & 255)))" >>"$largest"
    cat "$photos/photo$i.jpg" >>"$largest"
done
"$tool" check "$largest" >/dev/null

# Peak resident memory in KiB of one thumbnail; refused inputs count as much as drawn ones.
peak_of() {
    /usr/bin/time -f %M -o "$work/peak" "$tool" thumbnail "$1" "$work/thumbnail.png" \
        >/dev/null 2>&1 || true
    tail -n 1 "$work/peak"
}

report() {
    awk -v kib="$2" -v what="$1" 'BEGIN { printf "thumbnail peak, %s: %.1f MiB\n", what, kib / 1024 }'
}

largest_peak=$(peak_of "$largest")
report "the largest pictures a side may have" "$largest_peak"
most=$largest_peak
corpus_most=0
count=0
for input in "$top"/fuzz/corpus/*/*; do
    peak=$(peak_of "$input")
    count=$((count + 1))
    case $input in
    */six-sides-of-10000-pixels.kdp) report "six records declaring 10000 x 10000 pixels" "$peak" ;;
    esac
    if [ "$peak" -gt "$corpus_most" ]; then
        corpus_most=$peak
        corpus_input=${input#"$top"/}
    fi
done
report "most over the $count inputs of the fuzz corpora ($corpus_input)" "$corpus_most"
if [ "$corpus_most" -gt "$most" ]; then
    most=$corpus_most
fi
awk -v kib="$most" 'BEGIN {
    printf "BUDGET\tthumbnail: peak memory on any input (MiB)\t%.1f\t128\tMiB\t1\n", kib / 1024
}'
