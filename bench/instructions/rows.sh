#!/usr/bin/env bash
# Instructions per frame, counted by callgrind (count.py), for the scenes
# where the renderer's fill work shows: 1,000 sprites of 32 x 32 from one
# picture at sub-pixel places and on whole pixels, and a Skimmo play frame,
# each through the engine, SFML's program and, for the sprites, the limit
# (bench_sprites_limit). Counts do not depend on the machine's load.
#
#   rows.sh BENCH_DIR SKIMMO_DIR OUT.jsonl [--quick]
#
# Appends one JSON line a row: {"bench": "instructions", "scene", "impl",
# "per_frame"}. About 25 minutes on one core (valgrind runs each program
# twice); --quick counts fewer frames.
set -euo pipefail
bin=$1
skimmo=$2
out=$3
short=5
long=15
if [ "${4:-}" = "--quick" ]; then
    short=2
    long=4
fi
count=$(dirname "$0")/count.py
mainloop='plenko::Director::mainLoop()'

row() {
    local scene=$1 impl=$2 toggle=$3 dir=$4
    shift 4
    local counted
    counted=$(cd "$dir" && /usr/bin/python3 "$count" ${toggle:+--toggle "$toggle"} --short $short --long $long -- "$@")
    echo "{\"bench\": \"instructions\", \"scene\": \"$scene\", \"impl\": \"$impl\", $(echo "$counted" | tr -d '{')" \
        >>"$out"
}

sprites=(--size 32 --count 1000 --textures 1 --warmup 3 --frames {frames})
for place in sub whole; do
    extra=()
    [ $place = whole ] && extra=(--whole-pixels)
    echo "instructions: 1,000 sprites, $place pixels" >&2
    row "sprites_$place" engine "$mainloop" . "$bin/bench_sprites" "${sprites[@]}" "${extra[@]}"
    row "sprites_$place" limit "" . "$bin/bench_sprites_limit" "${sprites[@]}" "${extra[@]}"
    if [ -x "$bin/bench_sprites_sfml" ]; then
        row "sprites_$place" sfml "" . "$bin/bench_sprites_sfml" "${sprites[@]}" "${extra[@]}" --smooth
    fi
done
echo "instructions: Skimmo's play" >&2
row skimmo engine "$mainloop" "$skimmo" "$bin/bench_skimmo_engine" --warmup 10 --frames {frames}
if [ -x "$bin/bench_skimmo_sfml" ]; then
    row skimmo sfml "" "$skimmo" "$bin/bench_skimmo_sfml" --warmup 10 --frames {frames}
fi
