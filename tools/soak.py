"""Plays Skimmo for a while on a private X server with real pointer input,
round after round, and judges how the run held up.

Every 10 seconds it samples the game's resident memory, threads and CPU time
(from /proc) and the frame times the engine logs when PLENKO_FRAME_LOG names
a file (one line per frame: start, time since the previous start, work). At
the end it prints a table and a verdict:
  memory  growth after the first minute <= 1 MB per 10 minutes
  crash   the game ran the whole time and its Exit button ended it with 0
  frames  no frame started more than 100 ms after the previous one, after
          the first 10 seconds (warm-up)
  save    the save file parsed every time it was read (after every round)
A smoke run (--smoke) plays and prints the same, but judges only the crash,
the save file and that rounds were played: speed and memory figures of a
short run on a shared machine say nothing."""

import argparse
import os
import random
import shutil
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import skimmo_driver as driver  # noqa: E402

SAMPLE_SECONDS = 10
WARM_UP_SECONDS = 10
FRAME_LIMIT_MS = 100.0
GROWTH_LIMIT_MB_PER_10_MIN = 1.0
NEW = (180, 270)    # New on the title and on the game-over layer (a flap while playing)
EXIT = (180, 170)   # Exit on the game-over layer
BACKGROUND = (250, 100)
PAGE_SIZE = os.sysconf("SC_PAGE_SIZE")
TICKS = os.sysconf("SC_CLK_TCK")


def process_figures(pid):
    """(resident MB, threads, CPU seconds) of a live process."""
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    # Fields after the name: state is [0], utime [11], stime [12], threads [17], rss pages [21].
    cpu = (int(fields[11]) + int(fields[12])) / TICKS
    return int(fields[21]) * PAGE_SIZE / 1e6, int(fields[17]), cpu


def load_average():
    with open("/proc/loadavg") as load:
        return float(load.read().split()[0])


class FrameLog:
    """Follows the engine's frame log: the frames logged since the last read."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.rest = ""

    def read_new(self):
        if not os.path.exists(self.path):
            return []
        with open(self.path) as log:
            log.seek(self.offset)
            text = self.rest + log.read()
            self.offset = log.tell()
        lines = text.split("\n")
        self.rest = lines.pop()
        frames = []
        for line in lines:
            start, interval, work = line.split()
            frames.append((float(start), float(interval), float(work)))
        return frames


def save_parses(path):
    """True when the save file is absent (no round ended yet) or parses as the
    store's format: elements one after another, no root."""
    if not os.path.exists(path):
        return True
    with open(path, "rb") as saved:
        text = saved.read()
    try:
        ElementTree.fromstring(b"<save>" + text + b"</save>")
        return True
    except ElementTree.ParseError:
        return False


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))] if ordered else 0.0


class Soak:
    def __init__(self, run_dir, minutes, seed):
        self.minutes = minutes
        self.random = random.Random(seed)
        self.work = tempfile.mkdtemp(prefix="skimmo-soak-")
        self.display = driver.PrivateDisplay()
        os.environ["PLENKO_FRAME_LOG"] = os.path.join(self.work, "frames.log")
        self.game = driver.Skimmo(run_dir, self.display, work_dir=self.work)
        self.frames = FrameLog(os.environ["PLENKO_FRAME_LOG"])
        self.over = driver.Picture(os.path.join(self.work, "res", "over.png"), alpha=True)
        self.title = driver.Picture(os.path.join(self.work, "res", "title.png"), alpha=True)
        self.rounds = self.flaps = self.save_reads = self.save_failures = 0
        self.samples = []
        self.all_frames = []
        self.crashed = None
        self.exit_status = None
        self.was_over = False

    def close(self):
        self.game.kill()
        self.display.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def alive(self):
        if self.game.process.poll() is not None:
            self.crashed = "the game ended by itself with status %d" % self.game.process.returncode
            return False
        return True

    def showing(self, picture, x, y):
        try:
            return driver.region_match(self.game.quick_screenshot(), picture, x, y) > 0.9
        except RuntimeError:
            return False

    def check_save(self):
        self.save_reads += 1
        if not save_parses(self.game.file("PlenkoPlayerSave.xml")):
            self.save_failures += 1

    def sample(self, started, cpu_before, cpu_time_before):
        rss, threads, cpu = process_figures(self.game.process.pid)
        now = time.time()
        frames = self.frames.read_new()
        self.all_frames.extend(frames)
        intervals = [f[1] for f in frames]
        self.samples.append({
            "t": now - started, "rounds": self.rounds, "flaps": self.flaps, "rss": rss, "threads": threads,
            "cpu": 100.0 * (cpu - cpu_before) / (now - cpu_time_before), "frames": len(frames),
            "mean": sum(intervals) / len(intervals) if intervals else 0.0,
            "p99": percentile(intervals, 0.99), "max": max(intervals, default=0.0),
            "work": max((f[2] for f in frames), default=0.0), "load": load_average(),
        })
        self.check_save()
        return cpu, now

    def play(self):
        deadline = time.time() + 30
        while not self.showing(self.title, 180, 520):
            if time.time() > deadline or not self.alive():
                self.crashed = self.crashed or "the title screen never showed"
                return
            time.sleep(0.25)
        started = time.time()
        _, _, cpu = process_figures(self.game.process.pid)
        cpu_at = time.time()
        next_sample = started + SAMPLE_SECONDS
        self.game.click(*NEW)
        while time.time() < started + self.minutes * 60:
            if not self.alive():
                return
            if self.round_over():
                # Held long: a press shorter than a frame is not seen, and
                # frames slow down when the machine is busy.
                self.game.click(*NEW, hold=0.3)
            else:
                # A burst of flaps now and then keeps rounds of different
                # lengths; a click on New's place while playing is a flap too,
                # so a bird that fell off the screen comes back and the round
                # always ends on a pipe.
                times = self.random.choice((1, 1, 2, 3))
                where = BACKGROUND if self.random.random() < 0.7 else NEW
                self.game.click(*where, hold=0.06, gap=0.06, times=times)
                self.flaps += times
            time.sleep(self.random.uniform(0.1, 0.4))
            if time.time() >= next_sample:
                try:
                    cpu, cpu_at = self.sample(started, cpu, cpu_at)
                except OSError:
                    if not self.alive():
                        return
                    raise
                next_sample += SAMPLE_SECONDS
        self.finish()

    def round_over(self):
        """True while the game-over layer shows; a round is counted, and the
        save file read, when the layer appears."""
        over = self.showing(self.over, 180, 540)
        if over and not self.was_over:
            self.rounds += 1
            self.check_save()
        self.was_over = over
        return over

    def press_exit(self):
        """Presses Exit until the game ends; its status, or None."""
        deadline = time.time() + 30
        while time.time() < deadline:
            self.game.click(*EXIT, hold=0.3)
            try:
                return self.game.process.wait(timeout=3)
            except Exception:  # noqa: BLE001 - the press was missed: press again
                continue
        return None

    def finish(self):
        """Plays the round to its end (flapping on New's place, so a bird
        below the screen comes back) and presses Exit."""
        deadline = time.time() + 60
        while time.time() < deadline and self.alive():
            if not self.round_over():
                self.game.click(*NEW, hold=0.06, gap=0.06)
                self.flaps += 1
            else:
                self.exit_status = self.press_exit()
                if self.exit_status is None:
                    self.crashed = "the game did not end after Exit"
                elif self.exit_status != 0:
                    self.crashed = "Exit ended the game with status %d" % self.exit_status
                self.all_frames.extend(self.frames.read_new())
                return
            time.sleep(0.3)
        self.crashed = self.crashed or "no round end to press Exit on"

    def verdict(self, smoke):
        late = [s for s in self.samples if s["t"] >= 60]
        if len(late) >= 2:
            minutes = (late[-1]["t"] - late[0]["t"]) / 60
            growth = (late[-1]["rss"] - late[0]["rss"]) / minutes * 10
            memory = ("%.2f MB per 10 min (%.1f -> %.1f MB from minute %.1f to %.1f)"
                      % (growth, late[0]["rss"], late[-1]["rss"], late[0]["t"] / 60, late[-1]["t"] / 60),
                      growth <= GROWTH_LIMIT_MB_PER_10_MIN)
        else:
            memory = ("not measured (the run is shorter than two minutes)", None)
        warm = [f[1] for f in self.all_frames if f[0] >= WARM_UP_SECONDS]
        slow = [ms for ms in warm if ms > FRAME_LIMIT_MS]
        frames = ("%d frames after warm-up, longest %.1f ms, %d over %.0f ms"
                  % (len(warm), max(warm, default=0.0), len(slow), FRAME_LIMIT_MS), bool(warm) and not slow)
        crash = (self.crashed or "none; Exit ended the game with status 0", self.crashed is None)
        save = ("%d reads, %d did not parse" % (self.save_reads, self.save_failures),
                self.save_reads > 0 and self.save_failures == 0)
        played = ("%d rounds, %d flaps" % (self.rounds, self.flaps), self.rounds > 0)
        judged = not smoke
        checks = [("memory", memory, judged), ("frames", frames, judged), ("crash", crash, True),
                  ("save", save, True), ("rounds", played, True)]
        ok = True
        lines = []
        for name, (text, passed), counts in checks:
            if passed is None or not counts:
                mark = "noted"
            else:
                mark = "pass" if passed else "FAIL"
                ok = ok and passed
            lines.append("%-7s %-5s %s" % (name, mark, text))
        return ok, lines

    def table(self):
        rows = ["| t (s) | rounds | flaps | RSS MB | threads | CPU % | frames | mean ms | p99 ms | max ms "
                "| max work ms | load |",
                "|---|---|---|---|---|---|---|---|---|---|---|---|"]
        for s in self.samples:
            rows.append("| %.0f | %d | %d | %.1f | %d | %.0f | %d | %.1f | %.1f | %.1f | %.1f | %.2f |" % (
                s["t"], s["rounds"], s["flaps"], s["rss"], s["threads"], s["cpu"], s["frames"], s["mean"],
                s["p99"], s["max"], s["work"], s["load"]))
        return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("minutes", nargs="?", type=float, default=10.0)
    parser.add_argument("--run-dir", required=True, help="Skimmo's run folder (the program, res/ and 3.ttf)")
    parser.add_argument("--smoke", action="store_true", help="judge only crashes, the save file and play")
    parser.add_argument("--seed", type=int, default=14)
    args = parser.parse_args()

    soak = Soak(args.run_dir, args.minutes, args.seed)
    try:
        soak.play()
    finally:
        soak.close()
    print("Skimmo soak: %.1f minutes, load average at the end %.2f" % (args.minutes, load_average()))
    print("\n".join(soak.table()))
    ok, lines = soak.verdict(args.smoke)
    print()
    print("\n".join(lines))
    print("verdict: %s" % ("pass" if ok else "FAIL"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
