#!/usr/bin/env bash
# Runs scripts/check-rules.sh and compares what it says with what it must say.
# Usage: check_rules_test.sh fixture|repository SOURCE_DIR
#   fixture     a scratch tree with one unformatted file and one include against the layer order,
#               beside files that keep the rules: both faults are named, nothing else, status 1.
#   repository  the source tree itself: nothing to say, status 0.
set -euo pipefail
case=$1
source_dir=$2
check="$source_dir/scripts/check-rules.sh"
unset CLANG_FORMAT # the report names the formatter by the name it has by default

expect() {
    local expected_status=$1 expected_output=$2 tree=$3 status=0 output
    output=$(bash "$check" "$tree") || status=$?
    if [ "$status" -ne "$expected_status" ] || [ "$output" != "$expected_output" ]; then
        echo "check-rules.sh on $tree ended with status $status (not $expected_status) and said:"
        echo "$output"
        echo "where it should have said:"
        echo "$expected_output"
        exit 1
    fi
}

write() {
    mkdir -p "$(dirname "$1")"
    cat >"$1"
}

if [ "$case" = repository ]; then
    expect 0 "" "$source_dir"
    exit 0
fi

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cp "$source_dir/.clang-format" "$tree/"
cd "$tree"
git init -q .

write formats/kept.h <<'CODE'
#pragma once

#include "platform/result/result.h"
CODE
write formats/reaches_up.cpp <<'CODE'
#include "formats/kept.h"

#include "game/play/saved_game.h"
CODE
write game/puzzle/crooked.cpp <<'CODE'
#include "box_shell.h"
int  Crooked( ){return 1;}
CODE
write tests/puzzle/anything_test.cpp <<'CODE'
#include "game/app/game_screens.h"
#include "tests/support/scratch_folder.h"
CODE
git add .
# Not tracked, so not checked.
write game/puzzle/draft.cpp <<'CODE'
#include   "editor/editor_dlg.h"
CODE

crooked=game/puzzle/crooked.cpp
unformatted="$crooked: not clang-formatted (clang-format-14 -i $crooked)"
reaching_up='formats/reaches_up.cpp:3: includes "game/play/saved_game.h":'
reaching_up+=' formats may not use game/play'
expect 1 "check-rules: $unformatted
check-rules: $reaching_up" "$tree"
