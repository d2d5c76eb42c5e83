#!/usr/bin/env bash
# Installs every Debian package Kradin needs to build, run and test.
# Idempotent and non-interactive; quick when everything is already there.
set -euo pipefail

packages=(
    build-essential cmake pkg-config ninja-build git
    libsdl2-dev libgl-dev libgl1-mesa-dri libegl-dev libegl-mesa0
    xvfb xauth xdotool x11-utils libx11-dev openbox imagemagick
    libfreetype-dev fonts-league-spartan fonts-dejavu-core
    libstb-dev libpng-dev zlib1g-dev libjpeg62-turbo-dev libwebp-dev libtiff-dev libheif-dev
    libwxgtk3.2-dev libgsf-1-dev
    libgtest-dev libgmock-dev libbenchmark-dev libglm-dev valgrind time
    clang libclang-rt-14-dev clang-format-14
    gettext scdoc yelp-tools desktop-file-utils appstream appstream-util shared-mime-info libglib2.0-bin man-db lintian
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
