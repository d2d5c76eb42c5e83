#!/usr/bin/env bash
# Sets up a fresh machine, builds Kradin and makes its Debian package in build/package/, then
# checks it with lintian: errors fail the command, warnings are shown.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
build="${KRADIN_BUILD_DIR:-$top/build}"
out="$build/package"
rm -f "$out"/kradin_*.deb
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out"
deb=$(ls "$out"/kradin_*.deb)
lintian --fail-on error --display-info "$deb"
echo "$deb"
