#!/usr/bin/env bash
# Makes or completes a game folder: Puzzles/ with the bundled puzzles, Saves/, Sounds/,
# skin.png, logo.png and the title font k-title.ttf.
#
#   scripts/make-game-folder.sh DIR
#
# Builds nothing: the build folder (build/, or KRADIN_BUILD_DIR) must already hold
# assets/kradin-make-assets and cli/kradin-puzzle. The title font is League Spartan Bold
# (package fonts-league-spartan), or KRADIN_TITLE_FONT.
#
# What the player made is never touched: puzzles they added, Saves/, config.ini, scores.kds and
# skin.cfg stay as they are. A bundled puzzle is written only when its file is missing, so its
# puzzle identity, which keys saved games and best times, never changes. The game's own data
# (skin.png, logo.png, Sounds/*.wav, k-title.ttf) is brought up to date with the build when it
# differs. The generated data is kept in the build folder and made again only when the generator
# has been rebuilt, so a second run over a complete folder copies nothing and takes no time.
set -euo pipefail

if [ $# -ne 1 ] || [ -z "$1" ]; then
    echo "Usage: $0 DIR" >&2
    exit 2
fi
game=$1
top=$(cd "$(dirname "$0")/.." && pwd)
build="${KRADIN_BUILD_DIR:-$top/build}"
generator="$build/assets/kradin-make-assets"
packer="$build/cli/kradin-puzzle"
font="${KRADIN_TITLE_FONT:-/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf}"

for tool in "$generator" "$packer"; do
    if [ ! -x "$tool" ]; then
        echo "$0: $tool is missing: build first (scripts/build.sh)" >&2
        exit 1
    fi
done
if [ ! -f "$font" ]; then
    echo "$0: the title font $font is missing (Debian package fonts-league-spartan)" >&2
    exit 1
fi

# Files being written, removed again if the script stops half way.
pending=()
cleanup() {
    if [ ${#pending[@]} -gt 0 ]; then
        rm -rf "${pending[@]}"
    fi
}
trap cleanup EXIT

data="$build/assets/data"
if [ ! -f "$data/puzzles.tsv" ] || [ "$generator" -nt "$data/puzzles.tsv" ] ||
    [ "$font" -nt "$data/puzzles.tsv" ]; then
    fresh=$(mktemp -d "$build/assets/data.XXXXXX")
    pending=("$fresh")
    "$generator" --font "$font" "$fresh"
    rm -rf "$data"
    mv "$fresh" "$data"
    pending=()
fi

mkdir -p "$game/Puzzles" "$game/Saves" "$game/Sounds"

# Replaces a data file of the game when it differs from the build's, never leaving half a file.
update() {
    local source=$1 target=$2
    if ! cmp -s "$source" "$target"; then
        pending=("$target.partial")
        cp "$source" "$target.partial"
        mv -f "$target.partial" "$target"
        pending=()
    fi
}

update "$data/skin.png" "$game/skin.png"
update "$data/logo.png" "$game/logo.png"
update "$font" "$game/k-title.ttf"
for effect in "$data"/Sounds/*.wav; do
    update "$effect" "$game/Sounds/${effect##*/}"
done

while IFS=$'\t' read -r file size resolution name description; do
    target="$game/Puzzles/$file"
    if [ -e "$target" ]; then
        continue
    fi
    sides="$data/puzzle-sides/${file%.kdp}"
    pending=("$target.partial")
    "$packer" pack --size "$size" --resolution "$resolution" --name "$name" \
        --description "$description" --front "$sides/front.png" --right "$sides/right.png" \
        --back "$sides/back.png" --left "$sides/left.png" --top "$sides/top.png" \
        --bottom "$sides/bottom.png" -o "$target.partial" >/dev/null
    mv "$target.partial" "$target"
    pending=()
done <"$data/puzzles.tsv"
