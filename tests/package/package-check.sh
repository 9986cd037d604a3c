#!/usr/bin/env bash
# Installs the engine from a build tree into a temporary prefix, then builds
# and runs the example against it twice: through the CMake package and
# through pkg-config; then builds a program that declares names the engine
# also uses, and programs built with common debug macros defined.
set -euo pipefail
build_dir=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
test -f "$work/prefix/include/plenko/Plenko.h"
# The installed headers are the public API only: no internal header (nor
# anything of devtools/, internal throughout), and no installed header that
# reaches for one.
internal=$(find "$work/prefix/include" -path '*/internal*' -o -path '*/devtools*')
if [ -n "$internal" ]; then
    echo "internal headers installed:"
    printf '%s\n' "$internal"
    exit 1
fi
if grep -rnE 'include "plenko/([a-z]*/internal|devtools)/' "$work/prefix/include"; then
    echo "installed headers include internal ones"
    exit 1
fi

# The sheet packer comes with the library and packs a folder of pictures.
mkdir "$work/pictures"
cp "$source_dir/res/b1.png" "$source_dir/res/b2.png" "$work/pictures/"
"$work/prefix/bin/sheetpacker" "$work/pictures" "$work/sheet.png" "$work/sheet.json"
grep -q "\"b2.png\"" "$work/sheet.json"
test -s "$work/sheet.png"

cmake -S "$source_dir/examples/hello" -B "$work/hello" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/hello" >/dev/null
LD_LIBRARY_PATH="$work/prefix/lib" "$work/hello/hello" | tee "$work/cmake.out"
grep -qx 'Plenko 0.0.1 Alpha sin(90)=1 hit=1' "$work/cmake.out"

libdir=$(ls -d "$work"/prefix/lib*/pkgconfig | head -n 1)
export PKG_CONFIG_PATH=$libdir
g++ -std=c++17 "$source_dir/examples/hello/main.cpp" -o "$work/hello-pc" $(pkg-config --cflags --libs plenko)
LD_LIBRARY_PATH="$(dirname "$libdir")" "$work/hello-pc" | grep -qx 'Plenko 0.0.1 Alpha sin(90)=1 hit=1'

# A game's own FAILED, GET and PNG beside the engine's.
g++ -std=c++17 -Wall -Wextra -Werror "$source_dir/tests/package/own_names.cpp" -o "$work/own-names" \
    $(pkg-config --cflags --libs plenko)
LD_LIBRARY_PATH="$(dirname "$libdir")" "$work/own-names" | grep -qx 'own names 1 2 0 0 4'
# A game built with the macros that debug builds and platform headers
# define, and the README's getting-started program under the same macros.
macros=(-DDEBUG -DERROR=0 -DNONE=0)
g++ -std=c++17 -Wall -Wextra -Werror "${macros[@]}" "$source_dir/tests/package/game_macros.cpp" \
    -o "$work/game-macros" $(pkg-config --cflags --libs plenko)
LD_LIBRARY_PATH="$(dirname "$libdir")" "$work/game-macros" | grep -qx 'macros 1 0 0 1 1'
g++ -std=c++17 -Wall -Wextra -Werror "${macros[@]}" -c "$source_dir/examples/getting-started/main.cpp" \
    -o "$work/getting-started.o" $(pkg-config --cflags plenko)
echo "package check passed"
