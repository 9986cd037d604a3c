#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when
# any is missing, and the extra packages named on the command line (the
# benchmarks' plotting library, for one). Uses sudo when not run as root.
set -euo pipefail

packages=(
    cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
    libglfw3-dev libgl-dev libglu1-mesa-dev freeglut3-dev libfreetype-dev
    libpng-dev libjpeg-dev libxxhash-dev libtinyxml-dev zlib1g-dev libcurl4-openssl-dev
    libsdl2-mixer-dev nlohmann-json3-dev fonts-dejavu-core
    xvfb xauth x11-utils xdotool libxtst-dev libxfixes-dev xclip imagemagick sox lame python3
    clang clang-format libclang-rt-14-dev doxygen libsfml-dev libsdl2-image-dev
    tiled
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
