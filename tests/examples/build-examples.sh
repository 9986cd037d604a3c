#!/usr/bin/env bash
# Installs the engine from a build tree into OUT/prefix and builds the
# examples against it as a user would: every folder of examples/ through the
# CMake package (warnings as errors), and getting-started once more through
# pkg-config, with the library's folder as its run-time search path as the
# README shows. examples_test.py runs what this leaves in OUT.
set -euo pipefail
build_dir=$1
source_dir=$2
out=$3

rm -rf "$out"
mkdir -p "$out/pkg-config"
cmake --install "$build_dir" --prefix "$out/prefix" >/dev/null

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$source_dir/examples" -B "$out/build" -DCMAKE_PREFIX_PATH="$out/prefix" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" "${launcher[@]}" >/dev/null
cmake --build "$out/build" -j2 >/dev/null

PKG_CONFIG_PATH=$(ls -d "$out"/prefix/lib*/pkgconfig | head -n 1)
export PKG_CONFIG_PATH
# shellcheck disable=SC2046 # pkg-config's flags are meant to split
g++ -std=c++17 -Wall -Wextra -Werror "$source_dir/examples/getting-started/main.cpp" \
    -o "$out/pkg-config/getting-started" \
    $(pkg-config --cflags --libs plenko) -Wl,-rpath,"$(pkg-config --variable=libdir plenko)"
echo "examples built in $out"
