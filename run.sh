#!/usr/bin/env bash
# Builds a Release build and starts Skimmo from its ready-to-run folder
# build/skimmo/. Without a display it plays a short scripted session under
# Xvfb instead and saves what it showed in build/skimmo-demo/.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake -S . -B build -Wno-dev -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target Skimmo

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    cd build/skimmo
    exec ./Skimmo
fi
exec python3 tools/demo.py build/skimmo build/skimmo-demo
