#!/usr/bin/env bash
# Lays out the game's data as a game folder holds it, for the game to copy into a player's game
# folder and for the install: skin.png, logo.png, Sounds/ and Puzzles/ with the bundled puzzles,
# packed by kradin-puzzle from the sides kradin-make-assets paints. Each bundled puzzle's identity
# comes from its content (--stable-id), so the puzzles differ from one another and come out the
# same, byte for byte, at every build: a player's saved games and best times keep their puzzle.
# The title font is not among them: the game takes it from its font package.
#
#   stage-data.sh MAKE_ASSETS PACKER FONT WORK OUT
#
# WORK receives what kradin-make-assets writes; OUT is replaced whole once it is complete.
set -euo pipefail

if [ $# -ne 5 ]; then
    echo "Usage: $0 MAKE_ASSETS PACKER FONT WORK OUT" >&2
    exit 2
fi
generator=$1 packer=$2 font=$3 work=$4 out=$5
staged="$out.partial"
rm -rf "$work" "$staged"
"$generator" --font "$font" "$work"

mkdir -p "$staged/Sounds" "$staged/Puzzles"
cp "$work/skin.png" "$work/logo.png" "$staged/"
cp "$work"/Sounds/*.wav "$staged/Sounds/"
while IFS=$'\t' read -r file size resolution name description; do
    sides="$work/puzzle-sides/${file%.kdp}"
    "$packer" pack --size "$size" --resolution "$resolution" --name "$name" \
        --description "$description" --front "$sides/front.png" --right "$sides/right.png" \
        --back "$sides/back.png" --left "$sides/left.png" --top "$sides/top.png" \
        --bottom "$sides/bottom.png" --stable-id -o "$staged/Puzzles/$file" >/dev/null
done <"$work/puzzles.tsv"

rm -rf "$out"
mv "$staged" "$out"
