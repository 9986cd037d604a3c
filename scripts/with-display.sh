#!/usr/bin/env bash
# Runs a command with an X display: the current one when there is one,
# otherwise a private Xvfb on a free display number for the command's lifetime.
set -euo pipefail

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$@"
fi
if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is missing" >&2
    exit 1
fi
number=99
while [ -e "/tmp/.X${number}-lock" ] || [ -e "/tmp/.X11-unix/X${number}" ]; do
    number=$((number + 1))
done
# -noreset: by default the server resets itself whenever its last client
# leaves, and a test that connects during that reset finds no display (or
# a half-made one). Tests come and go one after another, so that happens.
Xvfb ":${number}" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
export DISPLAY=":${number}"
# A busy machine can take seconds to start the server: wait until it
# answers (up to 30 s) rather than start the command without a display.
for _ in $(seq 1 600); do
    [ -e "/tmp/.X11-unix/X${number}" ] && xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
done
"$@"
