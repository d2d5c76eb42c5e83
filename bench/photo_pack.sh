#!/usr/bin/env bash
# Makes a 1024-resolution puzzle from six 4000 x 3000 photograph-like JPEGs with kradin-puzzle pack,
# against ImageMagick doing the same six decodes, box resizes and PNG encodes one after another.
# The two are timed in turn; the figure is the median wall time of pack, the baseline that of the
# six convert runs. Peak memory of both is printed for information.
# Usage: bench/photo_pack.sh <build folder>; KRADIN_BENCH_QUICK=1 makes a 512 puzzle from smaller
# photographs, once.
set -euo pipefail

build=${1:?usage: $0 <build folder>}
if [ "${KRADIN_BENCH_QUICK:-0}" = 1 ]; then
    width=1200 height=900 side=512 rounds=1
else
    width=4000 height=3000 side=1024 rounds=5
fi

# The photographs are made once and kept with the build.
photos="$build/bench/photos-${width}x${height}"
if [ ! -f "$photos/photo6.jpg" ]; then
    "$build/bench/kradin_make_photos" "$width" "$height" 6 "$photos"
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

sides=(front right back left top bottom)
pack_args=(pack --size 16x16x16 --resolution "${side}x${side}x${side}" -o "$out/photos.kdp")
for i in "${!sides[@]}"; do
    pack_args+=("--${sides[$i]}" "$photos/photo$((i + 1)).jpg")
done

run_pack() {
    /usr/bin/time -f '%e %M' -o "$out/pack.time" "$build/cli/kradin-puzzle" "${pack_args[@]}" >/dev/null
}

run_convert() {
    /usr/bin/time -f '%e %M' -o "$out/convert.time" bash -c '
        for i in 1 2 3 4 5 6; do
            convert "$1/photo$i.jpg" -filter Box -resize "$3x$3!" "$2/side$i.png"
        done' convert "$photos" "$out" "$side"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

: >"$out/pack.all"
: >"$out/convert.all"
for round in $(seq "$rounds"); do
    # Alternate which goes first, so that neither always meets a warmer machine.
    if [ $((round % 2)) = 1 ]; then
        run_pack && run_convert
    else
        run_convert && run_pack
    fi
    cat "$out/pack.time" >>"$out/pack.all"
    cat "$out/convert.time" >>"$out/convert.all"
done

pack_s=$(cut -d' ' -f1 "$out/pack.all" | median)
convert_s=$(cut -d' ' -f1 "$out/convert.all" | median)
pack_kib=$(cut -d' ' -f2 "$out/pack.all" | sort -n | tail -n 1)
convert_kib=$(cut -d' ' -f2 "$out/convert.all" | sort -n | tail -n 1)
echo "kradin-puzzle pack: median ${pack_s} s of $rounds, peak memory $((pack_kib / 1024)) MiB"
echo "six convert runs:   median ${convert_s} s of $rounds, peak memory $((convert_kib / 1024)) MiB"
printf 'BUDGET\tpack: six %dx%d photographs to a %d puzzle vs ImageMagick\t%s\t%s\ts\t0.4\n' \
    "$width" "$height" "$side" "$pack_s" "$convert_s"
