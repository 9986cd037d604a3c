#!/usr/bin/env python3
"""Instructions per frame of a program, counted by callgrind.

Runs the program twice under valgrind's callgrind, with a short and a long
number of measured frames, and divides the difference of the two counts by
the difference of the frames: whatever a run does once (start-up, shader
compiles, the first uploads, the warm-up frames) falls out, and what is left
is one steady frame. Counts do not depend on what else the machine runs.

  count.py [--toggle FUNCTION] [--short N] [--long N] -- PROGRAM ARGS...

ARGS may hold {frames}, replaced by the run's frame count. --toggle limits
counting to inside FUNCTION (a callgrind --toggle-collect pattern); without
it the whole process counts. llvmpipe rasterises on the calling thread
(LP_NUM_THREADS=0) so the count covers the frame's whole cost, and Mesa's
shader cache is off so both runs compile alike. Prints one JSON line:
{"instructions_per_frame": ..., "short": ..., "long": ...}.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile


def count(program, toggle, frames):
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "callgrind.out")
        command = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out]
        if toggle:
            command += ["--collect-atstart=no", "--toggle-collect=" + toggle]
        command += [part.replace("{frames}", str(frames)) for part in program]
        env = dict(os.environ, LP_NUM_THREADS="0", MESA_SHADER_CACHE_DISABLE="true")
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        done = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            sys.exit("%s failed (%d):\n%s" % (" ".join(command), done.returncode, done.stderr[-2000:]))
        with open(out) as f:
            for line in f:
                match = re.match(r"(?:summary|totals): (\d+)", line)
                if match:
                    return int(match.group(1))
    sys.exit("no totals in callgrind's output")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--toggle")
    parser.add_argument("--short", type=int, default=10)
    parser.add_argument("--long", type=int, default=30)
    parser.add_argument("program", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    program = args.program[1:] if args.program[:1] == ["--"] else args.program
    if not program:
        parser.error("no program given")
    short = count(program, args.toggle, args.short)
    long = count(program, args.toggle, args.long)
    print(json.dumps({"instructions_per_frame": (long - short) / (args.long - args.short), "short": short,
                      "long": long}))


if __name__ == "__main__":
    main()
