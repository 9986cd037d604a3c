#!/usr/bin/env bash
# Builds Plenko and Skimmo and runs every test: the plain Release suite, the
# suite again under AddressSanitizer + UndefinedBehaviorSanitizer, and the
# thread tests under ThreadSanitizer. Window tests run under Xvfb when there
# is no display. Every tracked C++ file must be formatted (.clang-format),
# every include must point down the engine's floors (scripts/check-floors.sh),
# and no test may leave a plenko-test-* folder behind.
# Skimmo's page is played in headless Chromium when the browser build
# (scripts/build-web.sh) is there; without it that part says it skipped.
# `./test.sh --quick` runs the plain suite only.
set -euo pipefail
cd "$(dirname "$0")"

quick=0
[ "${1:-}" = "--quick" ] && quick=1

scripts/install-deps.sh

format_status=0
scripts/check-format.sh || format_status=1
floors_status=0
scripts/check-floors.sh || floors_status=1

jobs=$(nproc)
configure() { cmake -S . -B "$1" -Wno-dev "${@:2}" >/dev/null; }
build() { cmake --build "$1" -j"$jobs"; }

configure build -DCMAKE_BUILD_TYPE=Release
build build
if [ $quick -eq 0 ]; then
    configure build-asan -DCMAKE_BUILD_TYPE=Debug -DPLENKO_SANITIZE=address,undefined -DPLENKO_BUILD_BENCH=OFF
    build build-asan
    configure build-tsan -DCMAKE_BUILD_TYPE=Debug -DPLENKO_SANITIZE=thread -DPLENKO_THREAD_TESTS_ONLY=ON \
        -DPLENKO_BUILD_BENCH=OFF -DPLENKO_BUILD_GAME=OFF
    build build-tsan
fi

run_suites() {
    local status=0
    echo "== Release suite"
    ctest --test-dir build -j"$jobs" --output-on-failure || status=1
    if [ "$1" -eq 0 ]; then
        echo "== AddressSanitizer + UndefinedBehaviorSanitizer suite"
        ctest --test-dir build-asan -j"$jobs" --output-on-failure || status=1
        echo "== ThreadSanitizer suite"
        ctest --test-dir build-tsan -j"$jobs" --output-on-failure || status=1
    fi
    return $status
}
export -f run_suites
# run_suites runs in a shell of its own (under the display wrapper): it needs
# the job count too, or ctest would run one test at a time.
export jobs

# The tests make their temporary folders under $TMPDIR: give this run a
# parent of its own, so that nothing outlives the run even when a test
# process is killed, and so that a folder a test did leave shows up here.
run_tmp=$(mktemp -d "${TMPDIR:-/tmp}/plenko-run-XXXXXX")
trap 'rm -rf "$run_tmp"' EXIT
# Open to others as /tmp is: a test that gives up root still reaches a
# folder it opened for itself.
chmod 0755 "$run_tmp"

suite_status=0
TMPDIR="$run_tmp" scripts/with-display.sh bash -c "run_suites $quick" || suite_status=1

# The page in headless Chromium, when the browser build exists.
echo "== Browser suite"
web_status=0
TMPDIR="$run_tmp" tests/web/run.sh || web_status=1

leftover_status=0
left=$(find "$run_tmp" -mindepth 1 -maxdepth 1 -name 'plenko-test-*')
if [ -n "$left" ]; then
    echo "tests left these temporary folders behind:"
    echo "$left"
    leftover_status=1
fi
[ $format_status -eq 0 ] || echo "format check failed (see the list at the start)"
[ $floors_status -eq 0 ] || echo "floor check failed (see the includes at the start)"
[ $web_status -eq 0 ] || echo "browser suite failed (see its output above)"
[ $suite_status -eq 0 ] && [ $web_status -eq 0 ] && [ $format_status -eq 0 ] && [ $floors_status -eq 0 ] && [ $leftover_status -eq 0 ]
