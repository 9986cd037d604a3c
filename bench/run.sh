#!/usr/bin/env bash
# Builds the benchmarks in Release (in build-bench/), runs every measurement
# under an X display (a private Xvfb when there is none) and prints one
# markdown table: each figure, its floor or peer, the ratio and the budget.
#
#   bench/run.sh            the full set (about 20 minutes on 2 cores)
#   bench/run.sh --quick    fewer frames and sizes, to try the script out
#   bench/run.sh --rounds N repeat the side-by-side sprite runs N times
#   bench/run.sh --only pacing,launch
#                           measure only these parts (sprites, pacing, micro,
#                           launch, games, replay, music, instructions) again, keeping the other parts' results of
#                           the previous run, and print the whole table
#
# Side-by-side figures are measured in the same run, interleaved, and
# reported as medians and ratios: the machines are shared and noisy.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PLENKO_BENCH_BUILD:-$root/build-bench}

if [ "${1:-}" != "--measure" ]; then
    "$root/scripts/install-deps.sh" python3-matplotlib
    cmake -S "$root" -B "$build" -Wno-dev -DCMAKE_BUILD_TYPE=Release -DPLENKO_BUILD_BENCH=ON >/dev/null
    cmake --build "$build" -j"$(nproc)" --target Skimmo bench_sprites bench_sprite_depth bench_sprites_sfml bench_pacing \
        bench_pacing_sfml bench_math bench_churn bench_textures bench_text bench_launch bench_onesprite bench_onesprite_glfw \
        bench_onesprite_sfml bench_games bench_skimmo_engine bench_skimmo_sfml bench_catch_engine bench_catch_sfml \
        bench_music bench_sprites_limit >/dev/null
    exec "$root/scripts/with-display.sh" "$0" --measure "$@"
fi
shift

quick=0
rounds=1
only=""
while [ $# -gt 0 ]; do
    case "$1" in
        --quick) quick=1 ;;
        --rounds) rounds=$2; shift ;;
        --only) only=$2; shift ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
    shift
done

bin=$build/bench
out=$build/bench/results
# wanted PART: whether this run measures PART.
wanted() { [ -z "$only" ] || [[ ",$only," == *",$1,"* ]]; }
if [ -z "$only" ]; then
    rm -rf "$out"
    mkdir -p "$out"
else
    # Drop the earlier records of the parts measured again (there are none
    # before the first run).
    mkdir -p "$out"
    touch "$out/frames.jsonl"
    /usr/bin/python3 "$root/bench/keep_results.py" "$out/frames.jsonl" "$only"
fi
frames=300
counts="100 1000 5000 20000"
gbench=(--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
        --benchmark_out_format=json)
if [ $quick -eq 1 ]; then
    frames=60
    counts="100 1000"
    gbench=(--benchmark_repetitions=2 --benchmark_min_time=0.05 --benchmark_report_aggregates_only=true
            --benchmark_out_format=json)
fi
export SDL_AUDIODRIVER=dummy
log() { echo "$*" >&2; }

{
    echo "{\"bench\": \"machine\", \"load_before\": \"$(cut -d' ' -f1-3 /proc/loadavg)\", \"cpus\": $(nproc),"
    echo " \"cpu\": \"$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)\"}"
} | tr -d '\n' >>"$out/frames.jsonl"
echo >>"$out/frames.jsonl"

measure_sprites() {
    # 1. Sprites: engine and floor in one process, frame by frame in turn; the
    # peer right after, same size and count.
    for round in $(seq 1 "$rounds"); do
        for size in 32 2; do
            for count in $counts; do
                for textures in 1 4; do
                    log "sprites: round $round, ${size}x${size}, N=$count, $textures texture(s)"
                    "$bin/bench_sprites" --size "$size" --count "$count" --textures "$textures" --frames "$frames" \
                        2>/dev/null | grep '^{' >>"$out/frames.jsonl"
                    "$bin/bench_sprites_sfml" --size "$size" --count "$count" --textures "$textures" --frames "$frames" \
                        2>/dev/null | grep '^{' >>"$out/frames.jsonl"
                    # The peer again with the engine's texture filter (GL_LINEAR),
                    # where filling dominates.
                    if [ "$size" = 32 ]; then
                        "$bin/bench_sprites_sfml" --size "$size" --count "$count" --textures "$textures" --frames "$frames" \
                            --smooth 2>/dev/null | grep '^{' >>"$out/frames.jsonl"
                    fi
                done
            done
        done
    done

    # Four pictures in turn with atlas pages on (off by default): the largest
    # count, where the draw calls show.
    largest=${counts##* }
    for round in $(seq 1 "$rounds"); do
        for size in 32 2; do
            log "sprites with atlas pages: round $round, ${size}x${size}, N=$largest, 4 textures"
            PLENKO_ATLAS=1 "$bin/bench_sprites" --size "$size" --count "$largest" --textures 4 --frames "$frames" \
                2>/dev/null | grep '^{' | grep '"impl": "engine"' |
                sed 's/"impl": "engine"/"impl": "engine_atlas"/' >>"$out/frames.jsonl"
        done
    done

    # 32 x 32 sprites on whole pixels, one texel per pixel: the engine and
    # the peer as it comes (nearest texels, the same pixels there).
    for round in $(seq 1 "$rounds"); do
        log "sprites on whole pixels: round $round, 32x32, N=$largest, 1 texture"
        "$bin/bench_sprites" --size 32 --count "$largest" --textures 1 --frames "$frames" --whole-pixels \
            2>/dev/null | grep '^{' | grep '"impl": "engine"' |
            sed 's/"impl": "engine"/"impl": "engine_whole"/' >>"$out/frames.jsonl"
        "$bin/bench_sprites_sfml" --size 32 --count "$largest" --textures 1 --frames "$frames" --whole-pixels \
            2>/dev/null | grep '^{' | sed 's/"impl": "sfml"/"impl": "sfml_whole"/' >>"$out/frames.jsonl"
    done

    # 5,000 sprites 32 levels down against one level down, frame by frame in
    # turn: the cost of depth.
    for round in $(seq 1 "$rounds"); do
        log "sprite depth: round $round, 2x2, N=5000, depth 32 against depth 1"
        "$bin/bench_sprite_depth" --size 2 --count 5000 --depth 32 --frames "$frames" 2>/dev/null | grep '^{' \
            >>"$out/frames.jsonl"
    done

    # The allocator setting of the frame programs, on and off in turn.
    for round in 1 2 3; do
        log "allocator: round $round"
        for setting in "" --glibc-defaults; do
            "$bin/bench_sprites" --size 2 --count 5000 --textures 4 --frames "$frames" $setting 2>/dev/null |
                grep '^{' | sed 's/"bench": "sprites"/"bench": "allocator"/' >>"$out/frames.jsonl"
        done
    done
}
wanted sprites && measure_sprites

measure_pacing() {
    # 2. Frame pacing: the real loop, then the peer's 60 fps limited loop.
    log "pacing"
    pacingFrames=600
    [ $quick -eq 1 ] && pacingFrames=120
    # Three rounds, the order flipping each round; the report takes the
    # median of the rounds.
    for round in 1 2 3; do
        if [ $((round % 2)) -eq 1 ]; then order="bench_pacing bench_pacing_sfml"; else order="bench_pacing_sfml bench_pacing"; fi
        for program in $order; do
            "$bin/$program" --frames "$pacingFrames" 2>/dev/null | grep '^{' >>"$out/frames.jsonl"
        done
    done
}
wanted pacing && measure_pacing

measure_micro() {
    # 3-6. Micro-benchmarks.
    for program in math churn textures text; do
        log "micro-benchmarks: $program"
        "$bin/bench_$program" "${gbench[@]}" --benchmark_out="$out/$program.json" >/dev/null 2>&1
    done
}
wanted micro && measure_micro

measure_launch() {
    # 7-8. Start-up (the game next to the SFML window program, a one-sprite
    # program on each), memory and CPU of the game playing.
    launch=(--skimmo "$build/skimmo" --probe "$bin/libskimmoprobe.so" --peer "$bin/bench_sfml_window")
    log "start-up"
    "$bin/bench_launch" startup "${launch[@]}" --runs $([ $quick -eq 1 ] && echo 3 || echo 10) >>"$out/frames.jsonl"
    log "start-up, one sprite"
    "$bin/bench_launch" onesprite --skimmo "$build/skimmo" --probe "$bin/libskimmoprobe.so" \
        --engine "$bin/bench_onesprite" --peer "$bin/bench_onesprite_sfml" --floor "$bin/bench_onesprite_glfw" \
        --runs $([ $quick -eq 1 ] && echo 3 || echo 10) >>"$out/frames.jsonl"
    log "memory"
    "$bin/bench_launch" memory "${launch[@]}" --runs $([ $quick -eq 1 ] && echo 1 || echo 3) \
        --frames $([ $quick -eq 1 ] && echo 120 || echo 600) >>"$out/frames.jsonl"
}
wanted launch && measure_launch

measure_games() {
    # 9. Whole games: each engine program and its SFML copy as fresh
    # processes, in turn, a few rounds.
    gameRounds=3
    gameFrames=600
    [ $quick -eq 1 ] && gameRounds=2 && gameFrames=120
    for game in skimmo catch; do
        log "games: $game"
        "$bin/bench_games" "$game" --skimmo "$build/skimmo" --engine "$bin/bench_${game}_engine" \
            --peer "$bin/bench_${game}_sfml" --rounds "$gameRounds" --frames "$gameFrames" >>"$out/frames.jsonl"
    done
}
wanted games && measure_games

measure_replay() {
    # 10. Recordings of about 1 GB given to Skimmo's replay, made at bench time
    # in a temporary folder.
    log "replay: 1 GB recordings"
    /usr/bin/python3 "$root/bench/replay/bigrecording.py" "$build/skimmo" \
        "$root/tests/game/recordings/hits-the-first-pipe.rec" \
        $([ $quick -eq 1 ] && echo "--size 104857600") >>"$out/frames.jsonl"
}
wanted replay && measure_replay

measure_music() {
    # 11. Music streamed: a 10-minute MP3 against a 10-second one.
    log "music: 10 seconds and 10 minutes"
    /usr/bin/python3 "$root/bench/music/musicmemory.py" "$bin/bench_music" \
        $([ $quick -eq 1 ] && echo "--long 120") >>"$out/frames.jsonl"
}
wanted music && measure_music

measure_instructions() {
    # 12. Instructions per frame (callgrind): engine, limit and SFML.
    "$root/scripts/install-deps.sh" valgrind >&2
    "$root/bench/instructions/rows.sh" "$bin" "$build/skimmo" "$out/frames.jsonl" \
        $([ $quick -eq 1 ] && echo "--quick")
}
wanted instructions && measure_instructions

echo "{\"bench\": \"machine_after\", \"load_after\": \"$(cut -d' ' -f1-3 /proc/loadavg)\"}" >>"$out/frames.jsonl"
# Debian's interpreter: the plotting library comes from its package.
/usr/bin/python3 "$root/bench/report.py" "$out"
