"""Skimmo replaying recordings of about 1 GB, each made here in a temporary
folder: junk after a valid header, one frame of valid lines past the frame
limit, and the stored round "hits-the-first-pipe" with every frame padded by
note lines to 1 GB, which replays to its end. Each is a fresh process; its
peak resident set (wait4) is set against the game's own, replaying the
stored round unpadded. One JSON record a line on standard output.

    python3 bench/replay/bigrecording.py RUN_DIR RECORDING [--size BYTES]
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HEADER = "plenko-recording 1\nseed 1\nwindow 360 640\n"


def write_repeated(path, head, line, size, tail=""):
    """head, then line again and again until the file holds size bytes, then
    tail; written in large blocks."""
    block = line * max(1, (1 << 20) // len(line))
    with open(path, "w") as out:
        out.write(head)
        written = len(head)
        while written < size:
            out.write(block)
            written += len(block)
        out.write(tail)


def write_padded(path, recording, size):
    """The recording with note lines after each frame's hash, to size bytes."""
    lines = open(recording).read().splitlines(keepends=True)
    frames = sum(1 for line in lines if " hash " in line)
    note = "# " + "p" * 3997 + "\n"
    per_frame = "".join([note] * max(1, size // frames // len(note)))
    with open(path, "w") as out:
        for line in lines:
            out.write(line)
            if " hash " in line:
                out.write(per_frame)


def replay(run_dir, recording):
    """Runs Skimmo on the recording in a fresh copy of its run folder: exit
    status, peak RSS in MB, wall seconds, its last line about the replay."""
    folder = tempfile.mkdtemp(prefix="bench-replay-run-")
    try:
        shutil.copytree(run_dir, folder, dirs_exist_ok=True)
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", PLENKO_REPLAY=recording, PLENKO_REPLAY_FAST="1")
        env.pop("PLENKO_RECORD", None)
        start = time.monotonic()
        child = subprocess.Popen([os.path.join(folder, "Skimmo")], cwd=folder, env=env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        err = child.stderr.read()
        _, status, usage = os.wait4(child.pid, 0)
        seconds = time.monotonic() - start
        child.returncode = os.waitstatus_to_exitcode(status)
        last = [line for line in err.splitlines() if "replay" in line.lower()]
        return child.returncode, usage.ru_maxrss / 1024.0, seconds, last[-1] if last else ""
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    run_dir, recording = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    size = int(sys.argv[sys.argv.index("--size") + 1]) if "--size" in sys.argv else 1 << 30
    work = tempfile.mkdtemp(prefix="bench-replay-")
    try:
        status, own, seconds, last = replay(run_dir, recording)
        print(json.dumps({"bench": "bigrecording", "case": "own", "status": status, "peak_rss_mb": own,
                          "seconds": seconds, "verdict_line": last}))
        cases = [
            ("junk", lambda path: write_repeated(path, HEADER, "Lorem ipsum dolor sit amet\n", size)),
            ("oversized_frame", lambda path: write_repeated(path, HEADER + "0 nodes 0\n", "0 move 1 2 -\n", size)),
            ("padded_round", lambda path: write_padded(path, recording, size)),
        ]
        for name, make in cases:
            path = os.path.join(work, name + ".rec")
            make(path)
            status, peak, seconds, last = replay(run_dir, path)
            print(json.dumps({"bench": "bigrecording", "case": name, "bytes": os.path.getsize(path),
                              "status": status, "peak_rss_mb": peak, "above_own_mb": peak - own,
                              "seconds": seconds, "verdict_line": last[:200]}))
            os.remove(path)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
