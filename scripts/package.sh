#!/usr/bin/env bash
# Sets up a fresh machine and makes Kradin's Debian package in build/package/ from a build of its
# own (build-package/) that holds only what the package installs: no tests, benchmarks or
# fuzzers. The build takes Debian's compiler and linker flags from dpkg-buildflags, hardening
# included, and the package's programs lie in /usr/games. lintian then checks the package: errors
# and warnings fail the command, and every tag it reports is shown.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
build="${KRADIN_PACKAGE_BUILD_DIR:-$top/build-package}"
out="${KRADIN_BUILD_DIR:-$top/build}/package"

# dpkg-buildflags maps the source folder to "." in debugging data, for a reproducible build.
cd "$top"
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
generator=()
if command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
fi
# CMake reads no CPPFLAGS: the preprocessor's flags (fortified functions) go with the compiler's.
cmake -S "$top" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_FLAGS="$CFLAGS $CPPFLAGS" -DCMAKE_CXX_FLAGS="$CXXFLAGS $CPPFLAGS" \
    -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" -DCMAKE_SHARED_LINKER_FLAGS="$LDFLAGS" \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DKRADIN_HARDENING=OFF \
    -DKRADIN_BUILD_TESTS=OFF -DKRADIN_BUILD_BENCHMARKS=OFF -DKRADIN_BUILD_FUZZERS=OFF \
    -DBUILD_TESTING=OFF
# The installed programs, the game's data, the icons, the documents and the guide; not the
# programs under their original names (KradinWin, KradinEditor, KradinTool), which the package
# does not hold.
cmake --build "$build" -j "$(nproc)" --target kradin kradin-editor kradin-settings kradin-puzzle \
    kradin_game_data kradin_icons kradin_documents kradin_guide

rm -f "$out"/kradin_*.deb
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out"
deb=$(ls "$out"/kradin_*.deb)
lintian --fail-on error,warning --display-info --pedantic "$deb"
echo "$deb"
