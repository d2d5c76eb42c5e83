#!/usr/bin/env bash
# Checks the house rules a machine can check, on every C++ file git tracks (*.cpp, *.h):
#   - the file is as clang-format 14 lays it out with the repository's .clang-format;
#   - every #include "..." names a folder that the file's own layer may use (the table below).
# Names each file that breaks a rule and ends with status 1; quiet and 0 when all hold.
# Usage: scripts/check-rules.sh [TREE]   (TREE: a git work tree, this repository by default)
set -euo pipefail
tree=${1:-$(cd "$(dirname "$0")/.." && pwd)}
clang_format=${CLANG_FORMAT:-clang-format-14}

# The layers and what each may include besides its own folder. A layer is a top folder, or a
# folder of game/ or platform/. Arrows point one way: nothing includes a layer above it. Screens
# reach the GPU, the audio device and the window only through game/render and game/sound, so
# those are absent from their rows; only game/app, which builds everything, may use them all.
platform_all="platform/result platform/i18n platform/random platform/math platform/input platform/audio
    platform/image platform/font platform/command_line platform/icon platform/window
    platform/gpu platform/wx platform/help"
screen_base="game/shell game/render game/sound game/puzzle formats platform/font platform/input
    platform/math platform/random platform/result platform/i18n"
declare -A may_include=(
    [platform/result]=""
    [platform/i18n]=""
    [platform/random]=""
    [platform/math]=""
    [platform/input]=""
    [platform/audio]=""
    [platform/image]="platform/result platform/i18n"
    [platform/font]="platform/result"
    [platform/command_line]="platform/result platform/i18n"
    [platform/icon]="platform/image platform/result"
    [platform/window]="platform/image platform/input platform/result platform/i18n"
    [platform/gpu]="platform/math platform/image platform/window platform/input platform/result"
    [platform/wx]="platform/icon platform/image platform/result platform/i18n"
    [platform/help]="platform/result platform/i18n"
    [formats]="platform/random platform/result platform/i18n"
    [game/puzzle]="formats platform/math platform/random platform/result"
    [game/render]="game/puzzle formats platform/gpu platform/font platform/image platform/window
        platform/math platform/input platform/random platform/result platform/i18n"
    [game/sound]="formats platform/audio platform/window platform/result platform/i18n"
    [game/shell]="game/render game/sound game/puzzle formats platform/window platform/help platform/input
        platform/font platform/math platform/random platform/result platform/i18n"
    [game/play]="$screen_base"
    [game/menus]="game/play $screen_base"
    [game/app]="game/menus game/play game/shell game/render game/sound game/puzzle formats
        $platform_all"
    [document]="formats platform/image platform/random platform/result platform/i18n"
    [editor]="document game/render game/puzzle formats $platform_all"
    [tool]="document formats $platform_all"
    [cli]="document game/puzzle formats platform/image platform/command_line platform/random
        platform/result platform/i18n"
    [assets]="formats platform/image platform/icon platform/random platform/result"
)
# Folders whose code may include anything: it exercises or measures the others.
open_folders=" tests bench fuzz "
# Includes that run against the table today, each as "file included-path"; the code is to move
# so that the line can go. A line whose file no longer has that include is itself reported, so
# that the list only shrinks.
known_exceptions=()

# Sets `layer` to the layer a path in the tree belongs to: its top folder, or its first two for
# game/ and platform/.
layer_of() {
    local top=${1%%/*} rest=${1#*/}
    layer=$top
    if [[ ($top == game || $top == platform) && $rest == */* ]]; then
        layer="$top/${rest%%/*}"
    fi
}

failed=0
report() {
    echo "check-rules: $*"
    failed=1
}

cd "$tree"
if ! command -v "$clang_format" >/dev/null 2>&1; then
    report "$clang_format is not installed (bash scripts/setup.sh installs it)"
    exit 1
fi
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
if [ ${#files[@]} -eq 0 ]; then
    exit 0
fi

# Formatting: clang-format names every line it would change; one report a file is enough.
mapfile -t unformatted < <(printf '%s\0' "${files[@]}" |
    xargs -0 -n 32 -P 4 "$clang_format" --style=file --dry-run -Werror 2>&1 |
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
for file in "${unformatted[@]}"; do
    report "$file: not clang-formatted ($clang_format -i $file)"
done

# Includes against the layer order.
declare -A excepted=() exception_used=()
for exception in "${known_exceptions[@]}"; do
    excepted[$exception]=1
done
include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)"'
while IFS=: read -r file line text; do
    [[ $text =~ $include_pattern ]] || continue
    included=${BASH_REMATCH[1]}
    [[ $included == */* ]] || continue # beside the including file: its own folder
    layer_of "$file"
    from=$layer
    layer_of "$included"
    to=$layer
    [[ $open_folders == *" ${from%%/*} "* || $from == "$to" ]] && continue
    if [[ -n ${excepted["$file $included"]:-} ]]; then
        exception_used["$file $included"]=1
        continue
    fi
    if [[ ! -v may_include[$from] ]]; then
        report "$file: $from has no row in the layer table of scripts/check-rules.sh"
    elif [[ ! -v may_include[$to] ]]; then
        report "$file:$line: includes \"$included\", which is in no layer"
    elif [[ " ${may_include[$from]} " != *[[:space:]]"$to"[[:space:]]* ]]; then
        report "$file:$line: includes \"$included\": $from may not use $to"
    fi
done < <(printf '%s\0' "${files[@]}" | xargs -0 grep -HnE "${include_pattern%%(*}" || true)
for exception in "${known_exceptions[@]}"; do
    if [[ -z ${exception_used[$exception]:-} && -n $(git ls-files -- "${exception%% *}") ]]; then
        report "the known exception \"$exception\" no longer happens:" \
            "remove it from scripts/check-rules.sh"
    fi
done

exit $failed
