#!/usr/bin/env bash
# Builds a Release build and starts Skimmo from its ready-to-run folder
# build/skimmo/. Without a display it plays a short scripted session under
# Xvfb instead and saves what it showed in build/skimmo-demo/.
# `./run.sh --web` builds it for the browser instead (scripts/build-web.sh)
# and serves the page on 127.0.0.1, printing its address.
set -euo pipefail
cd "$(dirname "$0")"

if [ "${1:-}" = "--web" ]; then
    scripts/build-web.sh
    port=${PLENKO_WEB_PORT:-8080}
    echo "Skimmo in the browser: http://127.0.0.1:$port/ (Ctrl-C stops the server)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
fi

scripts/install-deps.sh
cmake -S . -B build -Wno-dev -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target Skimmo

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    cd build/skimmo
    exec ./Skimmo
fi
exec python3 tools/demo.py build/skimmo build/skimmo-demo
