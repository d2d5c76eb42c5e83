#!/usr/bin/env bash
# Makes the screenshots that the AppStream metainfo shows, data/screenshots/*.png, from the real
# programs of the build (scripts/build.sh first), each on a virtual screen of its own (Xvfb),
# driven with xdotool and captured with ImageMagick's import. The game is shown full screen at
# its own 800 x 600, the editor in a window on a wide screen, cut to its windows.
# Usage: scripts/screenshots.sh   (KRADIN_SCREENSHOT_DISPLAY names the display, :98 by default)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${KRADIN_BUILD_DIR:-$top/build}"
out="$top/data/screenshots"
display="${KRADIN_SCREENSHOT_DISPLAY:-:98}"
export DISPLAY=$display SDL_AUDIODRIVER=dummy GSETTINGS_BACKEND=memory

work=$(mktemp -d)
started=()
stop_started() {
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    started=()
}
trap 'stop_started; rm -rf "$work"' EXIT

# A virtual screen of the given size, with a window manager for the editor's windows.
start_screen() {
    Xvfb "$display" -screen 0 "$1" -nolisten tcp >/dev/null 2>&1 &
    started+=($!)
    for _ in $(seq 50); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
    openbox >/dev/null 2>&1 &
    started+=($!)
    sleep 1
}

# Waits until a window whose name matches is shown.
wait_for_window() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "screenshots: no window \"$1\" showed" >&2
    return 1
}

# The screen as it is now, as data/screenshots/NAME.png: no time stamps, compressed hard. Any
# further arguments go to convert: the editor's shots are trimmed to its windows.
capture() {
    local name=$1
    shift
    import -window root "$work/capture.png"
    convert "$work/capture.png" "$@" -strip -define png:compression-level=9 "$out/$name.png"
}

# Holds a key down for a while, as a player turning the box does.
hold() {
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

mkdir -p "$out"
folder="$work/game"
"$build/game/kradin" --folder "$folder" --prepare

# The game: its main menu, choosing a puzzle, and a box in play turned to show three sides.
start_screen 800x600x24
"$build/game/kradin" --folder "$folder" >/dev/null 2>&1 &
started+=($!)
wait_for_window "Kradin"
sleep 2
capture game-menu
xdotool key --delay 150 Return
sleep 1
xdotool key --delay 150 Down Down Down Down Right
sleep 1
capture game-select-puzzle
stop_started

start_screen 800x600x24
"$build/game/kradin" --folder "$folder" --play "$folder/Puzzles/08-mandelbrot.kdp" \
    --difficulty medium >/dev/null 2>&1 &
started+=($!)
wait_for_window "Kradin"
sleep 2
xdotool key --delay 150 Up Left Up Left Down Right
hold a 0.35
hold w 0.25
hold minus 0.3
sleep 1
capture game-play
stop_started

# The editor with a bundled puzzle open, then its 3-D preview turned beside it.
start_screen 1360x768x24
"$build/editor/kradin-editor" "$folder/Puzzles/07-solar-system.kdp" >/dev/null 2>&1 &
started+=($!)
wait_for_window "Kradin Editor"
sleep 2
editor=$(xdotool search --onlyvisible --name "Kradin Editor" | head -1)
xdotool windowmove --sync "$editor" 0 0 mousemove 1350 760
sleep 1
capture editor -trim +repage
xdotool windowactivate --sync "$editor" key ctrl+3
wait_for_window "3-D Preview"
preview=$(xdotool search --onlyvisible --name "3-D Preview" | head -1)
xdotool windowmove --sync "$preview" 870 140
sleep 1
xdotool mousemove 1070 350 mousedown 1 mousemove --sync 1090 340 mousemove --sync 1105 330 mouseup 1
xdotool mousemove 1350 760
sleep 1
capture editor-preview -trim +repage
stop_started

ls -l "$out"
