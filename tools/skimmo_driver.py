"""Drives the real Skimmo as a player would: a private X server, real pointer
and key input through xdotool, and the screen read back with ImageMagick.

Used by the end-to-end tests and by the scripted demo of ./run.sh."""

import os
import shutil
import struct
import subprocess
import tempfile
import time

CONVERT = "/usr/bin/convert"  # ImageMagick's, by full path
IMPORT = "/usr/bin/import"
WIDTH, HEIGHT = 360, 640


class PrivateDisplay:
    """An Xvfb server of our own, so nothing else shares its pointer. Extra
    arguments go to Xvfb (for example "-extension", "GLX" for a display
    without OpenGL)."""

    def __init__(self, *xvfb_args):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
             *xvfb_args],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number.decode().strip()

    def close(self):
        self.server.terminate()
        self.server.wait(timeout=10)


class Picture:
    """RGB pixels of a screenshot, or RGBA of a resource picture."""

    def __init__(self, path=None, alpha=False, raw=None, size=None):
        self.channels = 4 if alpha else 3
        if raw is not None:
            self.width, self.height = size
            self.data = raw
            return
        geometry = subprocess.run([CONVERT, path, "-format", "%w %h", "info:"],
                                  check=True, capture_output=True, text=True).stdout.split()
        self.width, self.height = int(geometry[0]), int(geometry[1])
        kind = "rgba:-" if alpha else "rgb:-"
        self.data = subprocess.run([CONVERT, path, "-depth", "8", kind], check=True, capture_output=True).stdout

    def pixel(self, x, y):
        """Pixel at column x, row y counted from the top."""
        i = (y * self.width + x) * self.channels
        return tuple(self.data[i:i + self.channels])


def row_of(game_y, window_height=HEIGHT):
    """Window row (from the top) of a game y (from the bottom)."""
    return window_height - int(game_y)


def _replace_copy(source, target):
    """Copies over target by a new file in its place: writing into a program
    that some process still runs fails with "Text file busy", while a new
    directory entry leaves that process its old file."""
    if os.path.lexists(target):
        os.remove(target)
    shutil.copy2(source, target)


class Skimmo:
    """One run of the game in a fresh copy of its run folder."""

    def __init__(self, run_dir, display, work_dir=None, audio_file=None, start_dir=None, as_user=None):
        """start_dir: the working directory to start the program in (the
        copy of the run folder when None); as_user: a user id to run it as
        (root writes anywhere, so a read-only folder needs another user)."""
        self.work = work_dir or tempfile.mkdtemp(prefix="skimmo-")
        shutil.copytree(run_dir, self.work, dirs_exist_ok=True, copy_function=_replace_copy)
        for leftover in ("PlenkoPlayerSave.xml", "sin.dat"):
            path = os.path.join(self.work, leftover)
            if os.path.exists(path):
                os.remove(path)
        self.env = dict(os.environ, DISPLAY=display.name)
        if audio_file:
            self.env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio_file)
        else:
            self.env.update(SDL_AUDIODRIVER="dummy")
        self.out = open(os.path.join(self.work, "stdout.txt"), "w")
        self.err = open(os.path.join(self.work, "stderr.txt"), "w")
        self.start_dir = start_dir or self.work
        user = None
        if as_user is not None:
            os.chmod(self.work, 0o755)
            user = lambda: (os.setgid(as_user), os.setuid(as_user))  # noqa: E731
        self.process = subprocess.Popen([os.path.join(self.work, "Skimmo")], cwd=self.start_dir, env=self.env,
                                        stdout=self.out, stderr=self.err, preexec_fn=user)
        self.window = self._find_window()

    def _xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True,
                              capture_output=True, text=True).stdout.strip()

    def _find_window(self):
        deadline = time.time() + 30
        while time.time() < deadline:
            found = subprocess.run(["xdotool", "search", "--name", "^skimmo$"], env=self.env,
                                   capture_output=True, text=True).stdout.split()
            if found:
                return found[0]
            if self.process.poll() is not None:
                raise RuntimeError("Skimmo ended before its window appeared")
            time.sleep(0.1)
        raise RuntimeError("no Skimmo window")

    def click(self, game_x, game_y, hold=0.1, times=1, gap=0.1):
        """Presses and releases the left button at a game position, `times`
        times in one quick burst. The game samples the button once a frame, so
        each press is held, and each release kept, for several frames."""
        command = ["mousemove", "--window", self.window, str(int(game_x)), str(row_of(game_y))]
        for _ in range(times):
            command += ["mousedown", "1", "sleep", str(hold), "mouseup", "1", "sleep", str(gap)]
        self._xdotool(*command)

    def key(self, name, hold=0.1, times=1, gap=0.1):
        """Presses and releases a key (an X key name: "space", "Up", "Return",
        "Escape"), `times` times in one quick burst, each held across frames.
        Without a window manager keys go to the window under the pointer, so
        the pointer is moved into the window first, without a press."""
        command = ["mousemove", "--window", self.window, "1", "1"]
        for _ in range(times):
            command += ["keydown", name, "sleep", str(hold), "keyup", name, "sleep", str(gap)]
        self._xdotool(*command)

    def screenshot(self, path):
        # import fails now and then while the window is being (re)drawn or
        # mapped; a short retry gets the next frame.
        for attempt in range(10):
            taken = subprocess.run([IMPORT, "-display", self.env["DISPLAY"], "-window", self.window, path],
                                   env=self.env, capture_output=True, text=True)
            if taken.returncode == 0:
                return Picture(path)
            time.sleep(0.2)
        raise RuntimeError("import failed: " + taken.stderr.strip())

    def wait_exit(self, timeout=30):
        try:
            return self.process.wait(timeout=timeout)
        finally:
            self.out.close()
            self.err.close()

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.out.close()
        self.err.close()

    def quick_screenshot(self):
        """The window's pixels without writing a file: one process, for
        moments that must be caught quickly."""
        for attempt in range(10):
            taken = subprocess.run([IMPORT, "-display", self.env["DISPLAY"], "-window", self.window,
                                    "-depth", "8", "rgb:-"], env=self.env, capture_output=True)
            if taken.returncode == 0 and len(taken.stdout) == WIDTH * HEIGHT * 3:
                return Picture(raw=taken.stdout, size=(WIDTH, HEIGHT))
            time.sleep(0.1)
        raise RuntimeError("import failed")

    def file(self, name):
        return os.path.join(self.work, name)


def region_match(screen, picture, centre_x, centre_y, tolerance=40, window_height=HEIGHT):
    """Fraction of the picture's opaque pixels that the screen shows (within
    tolerance per channel) with the picture centred on a game position (y
    from the bottom of a window of window_height pixels)."""
    left = int(round(centre_x - picture.width / 2))
    top = row_of(centre_y, window_height) - picture.height // 2
    total = matching = 0
    for y in range(picture.height):
        for x in range(picture.width):
            r, g, b, a = picture.pixel(x, y)
            sx, sy = left + x, top + y
            if a < 255 or not (0 <= sx < screen.width and 0 <= sy < screen.height):
                continue
            total += 1
            sr, sg, sb = screen.pixel(sx, sy)
            if abs(sr - r) <= tolerance and abs(sg - g) <= tolerance and abs(sb - b) <= tolerance:
                matching += 1
    return matching / total if total else 0.0


def bird_row(screen, colour, column_range=(60, 100), tolerance=12):
    """Mean window row of the bird's body colour near the bird's column, or
    None when the bird is not there."""
    rows = []
    for y in range(screen.height):
        for x in range(*column_range):
            if all(abs(a - b) <= tolerance for a, b in zip(screen.pixel(x, y), colour)):
                rows.append(y)
    return sum(rows) / len(rows) if len(rows) > 10 else None


def dominant_colour(picture):
    """The most frequent opaque colour of a picture."""
    counts = {}
    for y in range(picture.height):
        for x in range(picture.width):
            r, g, b, a = picture.pixel(x, y)
            if a == 255:
                counts[(r, g, b)] = counts.get((r, g, b), 0) + 1
    return max(counts, key=counts.get)


def audible(raw_file):
    """Whether the disk sound device's output (16-bit samples) holds a clearly
    audible sample."""
    if not os.path.exists(raw_file):
        return False
    with open(raw_file, "rb") as raw:
        data = raw.read()
    samples = struct.unpack("<%dh" % (len(data) // 2), data[:len(data) // 2 * 2])
    return max((abs(s) for s in samples), default=0) > 1000
