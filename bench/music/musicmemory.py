"""Music streamed from its file: the peak resident set of a program playing
the first seconds of a 10-minute MP3 against the same for a 10-second one,
and how long starting each took. The tracks are made here, in a temporary
folder (sox for the tone, lame for the MP3); the sound goes through SDL's
disk driver to a file, which must hold sound afterwards. One JSON record a
line on standard output.

    python3 bench/music/musicmemory.py BENCH_MUSIC [--long SECONDS]
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile


def make_mp3(folder, seconds):
    wav = os.path.join(folder, "tone-%d.wav" % seconds)
    mp3 = os.path.join(folder, "tone-%d.mp3" % seconds)
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", str(seconds),
                    "sine", "440", "vol", "0.5"], check=True)
    subprocess.run(["lame", "--quiet", "-b", "128", wav, mp3], check=True)
    os.remove(wav)
    return mp3


def play(program, track, folder):
    out = os.path.join(folder, "out.raw")
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=out)
    process = subprocess.Popen([program, track, "3"], stdout=subprocess.PIPE, env=env)
    stdout = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    record = json.loads(stdout.decode() or "{}")
    with open(out, "rb") as heard:
        record["audible"] = any(heard.read())
    record["peak_rss_mb"] = usage.ru_maxrss / 1024.0
    record["status"] = os.waitstatus_to_exitcode(status)
    return record


def main():
    program = sys.argv[1]
    long_seconds = int(sys.argv[sys.argv.index("--long") + 1]) if "--long" in sys.argv else 600
    folder = tempfile.mkdtemp(prefix="plenko-music-")
    try:
        for seconds in (10, long_seconds):
            track = make_mp3(folder, seconds)
            record = play(program, track, folder)
            record.update(bench="music", track_seconds=seconds, file_mb=os.path.getsize(track) / 1048576.0)
            print(json.dumps(record), flush=True)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
