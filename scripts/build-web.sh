#!/usr/bin/env bash
# Builds Plenko and Skimmo for WebAssembly into build-web/site/, a folder any
# static web server can serve (index.html, index.js, index.wasm and the
# packed resources in index.data).
#
# Everything comes from Debian: the compiler is Debian's emscripten, and the
# libraries the engine links (zlib, libpng, FreeType, libjpeg-turbo, TinyXML,
# xxHash) are built with emcc from Debian's source packages into a cache
# outside the source tree ($PLENKO_WEB_CACHE, ~/.cache/plenko-web by
# default), once: later runs reuse them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

cache=${PLENKO_WEB_CACHE:-$HOME/.cache/plenko-web}
prefix=$cache/prefix
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive

install_packages() {
    local missing=() package status
    for package in "$@"; do
        status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
        [ "$status" = "install ok installed" ] || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# apt-get source needs the archive's source lists, which a default install
# leaves out.
enable_sources() {
    local list=/etc/apt/sources.list.d/plenko-web-sources.sources
    [ -e "$list" ] && return 0
    "${sudo[@]}" tee "$list" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    "${sudo[@]}" apt-get update -qq
}

# Unpacks a Debian source package under $cache/src and prints its folder.
unpack_source() {
    local package=$1 folder
    mkdir -p "$cache/src"
    folder=$(find "$cache/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -1)
    if [ -z "$folder" ]; then
        (cd "$cache/src" && apt-get source -qq "$package" >/dev/null 2>&1) ||
            { echo "apt-get source $package failed" >&2; exit 1; }
        folder=$(find "$cache/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -1)
    fi
    echo "$folder"
}

# Builds a CMake project from a source package into $prefix, once.
build_cmake_library() {
    local package=$1 stamp=$prefix/.built-$1
    shift
    [ -e "$stamp" ] && return 0
    local source
    source=$(unpack_source "$package")
    echo "Building $package for WebAssembly"
    rm -rf "$cache/work/$package"
    mkdir -p "$cache/work"
    emcmake cmake -S "$source" -B "$cache/work/$package" -Wno-dev -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/work/$package.log" 2>&1 ||
        { tail -30 "$cache/work/$package.log" >&2; exit 1; }
    cmake --build "$cache/work/$package" -j"$jobs" --target install >>"$cache/work/$package.log" 2>&1 ||
        { tail -30 "$cache/work/$package.log" >&2; exit 1; }
    touch "$stamp"
}

# zlib's build files expect the Windows resources Debian's source leaves
# out, and TinyXML and xxHash have no build of their own worth running: their
# few sources compile into one archive each.
build_plain_library() {
    local package=$1 name=$2 stamp=$prefix/.built-$1
    shift 2
    [ -e "$stamp" ] && return 0
    local source object objects=()
    source=$(unpack_source "$package")
    echo "Building $package for WebAssembly"
    mkdir -p "$cache/work/$package" "$prefix/lib" "$prefix/include"
    for object in "$@"; do
        case "$object" in
        *.h) cp "$source/$object" "$prefix/include/" ;;
        *)
            # zlib's gz* functions need unistd.h; TinyXML is built with its
            # std::string interface, as Debian builds it.
            "$([ "${object##*.}" = c ] && echo emcc || echo em++)" -O2 -DHAVE_UNISTD_H -DTIXML_USE_STL \
                -c "$source/$object" -o "$cache/work/$package/$(basename "$object").o"
            objects+=("$cache/work/$package/$(basename "$object").o")
            ;;
        esac
    done
    emar rcs "$prefix/lib/lib$name.a" "${objects[@]}"
    touch "$stamp"
}

build_dependencies() {
    enable_sources
    export NODE_PATH=/usr/share/nodejs
    build_plain_library zlib z zlib.h zconf.h adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c \
        gzread.c gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
    local zlib=(-DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include")
    build_cmake_library libpng1.6 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF "${zlib[@]}"
    # On the same zlib: without it FreeType builds a copy of its own, whose
    # names clash with zlib's in one program.
    build_cmake_library freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
        -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON "${zlib[@]}"
    # Its type-size checks come back empty under emcc: wasm32 sizes, given.
    build_cmake_library libjpeg-turbo -DWITH_SIMD=OFF -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF \
        -DSIZE_T=4 -DUNSIGNED_LONG=4
    build_plain_library tinyxml tinyxml tinyxml.h tinystr.h tinyxml.cpp tinystr.cpp tinyxmlerror.cpp \
        tinyxmlparser.cpp
    build_plain_library xxhash xxhash xxhash.h xxhash.c
    # Header only: the same version the desktop build uses.
    mkdir -p "$prefix/include"
    [ -d "$prefix/include/nlohmann" ] || cp -r /usr/include/nlohmann "$prefix/include/"
    # libcurl's declarations, for the request's handle (the browser sends
    # with fetch and never loads libcurl).
    mkdir -p "$prefix/include/curl-headers"
    [ -d "$prefix/include/curl-headers/curl" ] ||
        cp -r "/usr/include/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/curl" "$prefix/include/curl-headers/"
}

# The engine and the game, with the toolchain file emcmake would pass but
# the plain node as the emulator that runs the sheet packer at build time
# (emcmake's adds a flag today's node refuses).
build_game() {
    local build=$1
    NODE_PATH=/usr/share/nodejs cmake -S "$root" -B "$build" -Wno-dev -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" -DPLENKO_WEB_PREFIX="$prefix" \
        -DPLENKO_BUILD_TESTS=OFF -DPLENKO_BUILD_BENCH=OFF >/dev/null
    NODE_PATH=/usr/share/nodejs cmake --build "$build" -j"$jobs" --target Skimmo
    local site=$build/site
    rm -rf "$site"
    mkdir -p "$site"
    cp "$build"/skimmo/index.{html,js,wasm,data} "$site/"
    echo "Skimmo for the browser: $site ($(du -sh "$site" | cut -f1))"
}

install_packages emscripten dpkg-dev cmake make nodejs nlohmann-json3-dev libcurl4-openssl-dev fonts-dejavu-core
build_dependencies
build_game "${PLENKO_WEB_BUILD:-$root/build-web}"
