#!/usr/bin/env bash
# Unpacks puzzles again and again with libfiu failing 5 % of the POSIX I/O calls (package
# fiu-utils), and counts the runs that leave the six pictures mixed: some of one puzzle and some
# of another, or only some of them. Not part of the test suite: the faults are random.
# Measured with 200 runs a start: 4 to 15 mixed before the pictures were written through
# WriteFolderFiles, none after but the few (2) whose move failed both ways into a folder with
# other files, which the next unpack into it finishes.
#
# Usage: tests/faults/unpack_faults.sh KRADIN_PUZZLE OLD.kdp NEW.kdp [RUNS]
set -euo pipefail
tool=$1
old=$2
new=$3
runs=${4:-200}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
sides="front right back left top bottom"

"$tool" unpack "$old" "$scratch/old" >/dev/null
"$tool" unpack "$new" "$scratch/new" >/dev/null

# The version the folder's pictures are at: old, new or none, or mixed.
version_of() {
    local folder=$1 found="" side here
    for side in $sides; do
        if [ ! -e "$folder/$side.png" ]; then
            here=none
        elif cmp -s "$folder/$side.png" "$scratch/new/$side.png"; then
            here=new
        elif cmp -s "$folder/$side.png" "$scratch/old/$side.png"; then
            here=old
        else
            here=damaged
        fi
        if [ -n "$found" ] && [ "$found" != "$here" ]; then
            echo mixed
            return
        fi
        found=$here
    done
    echo "$found"
}

# The hidden entries beside the folder and in it.
hidden() {
    find "$scratch" -mindepth 1 -maxdepth 2 -name '.*' -path "$scratch/.*" -o \
        -mindepth 1 -maxdepth 2 -name '.*' -path "$scratch/out/*"
}

# One start for the target: missing, holding the old pictures only, or those and a file of the
# user's.
prepare() {
    local target=$1 start=$2
    rm -rf "$target"
    case $start in
    missing) ;;
    pictures) cp -r "$scratch/old" "$target" ;;
    others) cp -r "$scratch/old" "$target" && echo keep >"$target/notes.txt" ;;
    esac
}

for start in missing pictures others; do
    mixed=0 pending=0 failed=0 leftovers=0 lost=0
    for ((run = 0; run < runs; ++run)); do
        target=$scratch/out
        prepare "$target" $start
        if ! fiu-run -x -c 'enable_random name=posix/io/*,probability=0.05' \
            "$tool" unpack "$new" "$target" >/dev/null 2>&1; then
            failed=$((failed + 1))
        fi
        version=$(version_of "$target")
        if [ "$version" = mixed ] || [ "$version" = damaged ]; then
            mixed=$((mixed + 1))
            # A move that failed both ways keeps its ready journal: the next unpack finishes it.
            if compgen -G "$target/.kradin-files-*.ready" >/dev/null; then
                pending=$((pending + 1))
            fi
        fi
        if [ $start = others ] && [ "$(cat "$target/notes.txt" 2>/dev/null)" != keep ]; then
            lost=$((lost + 1))
        fi
        # What the run left beside the folder, which the next run is to clear.
        if [ -n "$(hidden)" ]; then
            leftovers=$((leftovers + 1))
        fi
    done
    "$tool" unpack "$new" "$scratch/out" >/dev/null
    echo "$start: $runs runs, $failed failed, $mixed left the pictures mixed" \
        "($pending of them for the next run to finish)," \
        "$leftovers ended with hidden files beside the folder, $lost lost the user's file;" \
        "after a run without faults: $(hidden | wc -l) hidden files"
    find "$scratch" -mindepth 1 -maxdepth 1 -name '.*' -exec rm -rf {} +
done
