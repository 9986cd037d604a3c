#!/usr/bin/env bash
# Plays Skimmo on a private X server with real pointer input, round after
# round, for the given minutes (10 by default), sampling memory, CPU and
# frame times every 10 seconds; prints a table and a verdict and exits 1 when
# the verdict fails. See tools/soak.py for what is judged.
#   tools/soak.sh [minutes] [--smoke]
# The game comes from $PLENKO_RUN_DIR, or from build/skimmo (built when it is
# missing).
set -euo pipefail
cd "$(dirname "$0")/.."

run_dir=${PLENKO_RUN_DIR:-build/skimmo}
if [ ! -x "$run_dir/Skimmo" ]; then
    cmake -S . -B build -Wno-dev -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build -j"$(nproc)" --target Skimmo
fi
exec python3 tools/soak.py "$@" --run-dir "$run_dir"
