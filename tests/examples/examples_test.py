"""The examples, built against the installed package by build-examples.sh,
run as a user runs them: each on an X server of its own, with a dummy or
disk sound device and no LD_LIBRARY_PATH, checked by the lines they print
and the pixels they draw."""

import http.server
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.environ["PLENKO_SOURCE_DIR"], "tools"))
import skimmo_driver as driver  # noqa: E402
import struct  # noqa: E402
import zlib  # noqa: E402

SOURCE = os.environ["PLENKO_SOURCE_DIR"]
BUILT = os.environ["PLENKO_EXAMPLES_DIR"]
WIDTH, HEIGHT = 480, 320  # every example's window


def resource(name):
    return driver.Picture(os.path.join(SOURCE, "res", name), alpha=True)


def png_bytes(width, height, rgba):
    """An 8-bit RGBA PNG of one colour."""
    rows = b"".join(b"\0" + bytes(rgba) * width for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def close_to(colour, expected, tolerance=12):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


def count_colour(screen, colour, left=0, top=0, right=WIDTH, bottom=HEIGHT):
    """Pixels of about colour in the box (window rows from the top)."""
    return sum(1 for y in range(max(top, 0), min(bottom, HEIGHT)) for x in range(max(left, 0), min(right, WIDTH))
               if close_to(screen.pixel(x, y), colour))


class Example:
    """One run of an example program; its output is kept in files of work."""

    def __init__(self, display, work, name, *args, program=None, cwd=None, audio_file=None):
        self.name = name
        self.env = dict(os.environ, DISPLAY=display.name)
        # The programs find libPlenko.so through their run-time search path.
        self.env.pop("LD_LIBRARY_PATH", None)
        if audio_file:
            self.env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio_file)
        else:
            self.env.update(SDL_AUDIODRIVER="dummy")
        self.out_path = os.path.join(work, name + ".out")
        self.err_path = os.path.join(work, name + ".err")
        with open(self.out_path, "w") as out, open(self.err_path, "w") as err:
            self.process = subprocess.Popen([program or os.path.join(BUILT, "build", name, name), *args],
                                            cwd=cwd or work, env=self.env, stdout=out, stderr=err)
        self.window = None

    def find_window(self):
        deadline = time.time() + 30
        while time.time() < deadline:
            found = subprocess.run(["xdotool", "search", "--name", "^%s$" % self.name], env=self.env,
                                   capture_output=True, text=True).stdout.split()
            if found:
                self.window = found[0]
                return
            if self.process.poll() is not None:
                raise AssertionError("%s ended before its window appeared:\n%s" % (self.name, self.output()))
            time.sleep(0.1)
        raise AssertionError("no %s window" % self.name)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, capture_output=True)

    def move(self, x, y):
        """Puts the pointer on a window pixel (y from the bottom)."""
        self.xdotool("mousemove", "--window", self.window, str(x), str(HEIGHT - y))

    def click(self, x, y):
        """A press held across several frames, then a release, at (x, y)."""
        self.move(x, y)
        self.xdotool("mousedown", "1", "sleep", "0.1", "mouseup", "1", "sleep", "0.1")

    def key(self, name, hold=0.1, at=(1, HEIGHT - 1)):
        """Presses and releases an X key ("Escape", "Right", "a"). Without a
        window manager keys go to the window under the pointer, so the pointer
        is put on the window first, at `at` (y from the bottom): a program
        that follows the pointer sees it move there."""
        self.xdotool("mousemove", "--window", self.window, str(at[0]), str(HEIGHT - at[1]), "keydown", name,
                     "sleep", str(hold), "keyup", name, "sleep", "0.1")

    def screenshot(self):
        for _ in range(10):
            taken = subprocess.run([driver.IMPORT, "-display", self.env["DISPLAY"], "-window", self.window,
                                    "-depth", "8", "rgb:-"], env=self.env, capture_output=True)
            if taken.returncode == 0 and len(taken.stdout) == WIDTH * HEIGHT * 3:
                return driver.Picture(raw=taken.stdout, size=(WIDTH, HEIGHT))
            time.sleep(0.1)
        raise AssertionError("import failed")

    def finish(self, timeout=30):
        """Waits for the program to end by itself; its status and output."""
        try:
            status = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise AssertionError("%s did not end:\n%s" % (self.name, self.output()))
        return status, self.output()

    def output(self):
        with open(self.out_path) as out, open(self.err_path) as err:
            return out.read() + err.read()

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class Examples(unittest.TestCase):
    def setUp(self):
        self.display = driver.PrivateDisplay()
        self.work = tempfile.mkdtemp(prefix="plenko-example-")
        self.runs = []

    def tearDown(self):
        for run in self.runs:
            run.kill()
        self.display.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def start(self, name, *args, **options):
        run = Example(self.display, self.work, name, *args, **options)
        self.runs.append(run)
        return run

    def wait_for(self, condition, run, what, timeout=20.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if condition():
                return
            if run.process.poll() is not None:
                self.fail("%s ended before %s:\n%s" % (run.name, what, run.output()))
            time.sleep(0.2)
        self.fail("timed out waiting for " + what)

    def finished(self, run, **options):
        status, output = run.finish(**options)
        self.assertEqual(status, 0, output)
        return output

    def test_getting_started(self):
        audio = os.path.join(self.work, "audio.raw")
        run = self.start("getting-started", "--frames", "3600", audio_file=audio)
        run.find_window()
        run.move(120, 220)
        bird = driver.dominant_colour(resource("b3.png"))
        # The bird at scale 3, 102 x 72 pixels, and a margin for its blended edge.
        box = dict(left=120 - 54, top=100 - 39, right=120 + 54, bottom=100 + 39)

        def bird_under_pointer():
            screen = run.screenshot()
            inside = count_colour(screen, bird, **box)
            return inside > 300 and inside == count_colour(screen, bird)

        self.wait_for(bird_under_pointer, run, "the bird under the pointer")
        screen = run.screenshot()
        self.assertTrue(close_to(screen.pixel(WIDTH - 5, HEIGHT - 5), (40, 60, 90), 2), screen.pixel(WIDTH - 5, HEIGHT - 5))
        label = sum(1 for y in range(10, 50) for x in range(WIDTH) if min(screen.pixel(x, y)) > 200)
        self.assertGreater(label, 100, "the label's white strokes along the top")

        run.click(120, 220)
        # The pointer stays where it clicked: a frame may come between the
        # move that puts it on the window and the key.
        run.key("Escape", at=(120, 220))
        output = self.finished(run)
        self.assertIn("getting-started: clicks 1, bird at (120, 220)", output)
        self.assertTrue(driver.audible(audio), "the wing sound was played")

    def test_getting_started_built_with_pkg_config_runs_without_library_path(self):
        program = os.path.join(BUILT, "pkg-config", "getting-started")
        dynamic = subprocess.run(["readelf", "-d", program], check=True, capture_output=True, text=True).stdout
        self.assertRegex(dynamic, r"R(UN)?PATH.*prefix/lib")
        # Built without a resource folder, it looks for "res" in the working
        # directory, as it would started from the repository's root (where
        # it would also leave the engine's sine table).
        os.symlink(os.path.join(SOURCE, "res"), os.path.join(self.work, "res"))
        run = self.start("getting-started", "--frames", "30", program=program)
        output = self.finished(run)
        self.assertRegex(output, r"getting-started: clicks 0, bird at \(-?\d+, -?\d+\)")
        self.assertNotIn("cannot load", output, "its pictures were found")

    def test_actions(self):
        run = self.start("actions", "--frames", "150")
        output = self.finished(run)
        found = re.search(r"actions: sequence done at \((\d+), (\d+)\), rotation (\d+), scale ([\d.]+), "
                          r"opacity ([\d.]+)", output)
        self.assertIsNotNone(found, output)
        x, y, rotation, scale, opacity = (float(value) for value in found.groups())
        # Every action ends exactly on its figure.
        self.assertEqual((x, y, rotation, scale, opacity), (300, 160, 90, 3.0, 1.0), output)
        # The eased move ends exactly on its destination too.
        self.assertIn("actions: bounced to (60, 240)", output.splitlines(), output)

    def test_animation(self):
        run = self.start("animation", "--frames", "120")
        output = self.finished(run)
        found = re.search(r"animation: (\d+) picture changes, (\d+) different pictures", output)
        self.assertIsNotNone(found, output)
        # A new picture every 0.1 s over two seconds.
        self.assertTrue(15 <= int(found.group(1)) <= 21, output)
        self.assertEqual(int(found.group(2)), 3, output)

    def test_scenes(self):
        run = self.start("scenes")
        run.find_window()
        start, leave = resource("new.png"), resource("exit.png")
        self.wait_for(lambda: driver.region_match(run.screenshot(), start, 240, 100, window_height=HEIGHT) > 0.9,
                      run, "the Start button")
        run.click(240, 100)

        def play_is_showing():
            screen = run.screenshot()
            return (close_to(screen.pixel(5, 5), (20, 90, 40), 2) and
                    driver.region_match(screen, leave, 240, 100, window_height=HEIGHT) > 0.9)

        self.wait_for(play_is_showing, run, "the play scene's Exit button")
        run.click(240, 100)
        output = self.finished(run)
        lines = [line for line in output.splitlines() if line.startswith("scenes: ")]
        self.assertEqual(lines, ["scenes: title", "scenes: play", "scenes: exit"], output)

    def test_save(self):
        first = self.finished(self.start("save", "--frames", "10"))
        self.assertIn("save: started 1 times, 0.0 s before this run", first)
        second = self.finished(self.start("save", "--frames", "10"))
        found = re.search(r"save: started 2 times, ([\d.]+) s before this run", second)
        self.assertIsNotNone(found, second)
        self.assertGreater(float(found.group(1)), 0.0)
        with open(os.path.join(self.work, "PlenkoPlayerSave.xml")) as saved:
            self.assertRegex(saved.read(), r"starts\W+2\b")

    def test_http(self):
        body = b"Hello from the test server"

        class Greeting(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                self.send_response(200 if self.path == "/greeting" else 404)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Greeting)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        try:
            url = "http://127.0.0.1:%d/greeting" % server.server_address[1]
            output = self.finished(self.start("http", url, "--frames", "120"))
        finally:
            server.shutdown()
            server.server_close()
        self.assertIn("http: 200 Hello from the test server", output.splitlines())

    def test_keyboard(self):
        run = self.start("keyboard", "--frames", "3600")
        run.find_window()
        bird = driver.dominant_colour(resource("b3.png"))
        self.wait_for(lambda: count_colour(run.screenshot(), bird) > 100, run, "the bird")
        run.key("Right", hold=0.5)
        run.key("a")
        run.key("Escape")
        output = self.finished(run)
        keys = [line for line in output.splitlines() if line.startswith("keyboard: ")]
        self.assertEqual(keys[:5], ["keyboard: pressed RIGHT", "keyboard: released RIGHT", "keyboard: pressed A",
                                    "keyboard: released A", "keyboard: pressed ESCAPE"], output)
        found = re.search(r"keyboard: bird at \((\d+), (\d+)\)", output)
        self.assertIsNotNone(found, output)
        # Held for half a second at 4 pixels a frame.
        self.assertGreater(int(found.group(1)), 280, output)
        self.assertEqual(int(found.group(2)), 160, output)

    def test_sound_control(self):
        audio = os.path.join(self.work, "sound.raw")
        run = self.start("sound-control", "--frames", "3600", audio_file=audio)
        run.find_window()
        time.sleep(0.5)  # the window takes keys once it is up
        run.key("s")
        run.key("Up")
        run.key("Up")
        run.key("Left")
        time.sleep(0.5)
        run.key("s")
        run.key("Escape")
        output = self.finished(run)
        lines = [line for line in output.splitlines() if line.startswith("sound-control: ")]
        self.assertEqual(lines, ["sound-control: started", "sound-control: pitch 1.25", "sound-control: pitch 1.5",
                                 "sound-control: pan -0.25", "sound-control: stopped"], output)
        self.assertTrue(driver.audible(audio), "the wing beat was played")

    def test_particles(self):
        run = self.start("particles", "--frames", "3600")
        run.find_window()
        time.sleep(0.5)
        run.click(240, 200)
        time.sleep(0.2)
        run.key("Escape")
        output = self.finished(run)
        self.assertIn("particles: burst at (240, 200)", output.splitlines(), output)
        found = re.search(r"particles: fountain (\d+) alive, sparks (\d+) alive", output)
        self.assertIsNotNone(found, output)
        # 120 a second living 1.5 to 2 s: well over a hundred by now.
        self.assertGreater(int(found.group(1)), 100, output)

    def test_render_texture(self):
        saved = os.path.join(self.work, "minimap.png")
        run = self.start("render-texture", "--frames", "300", "--save", saved)
        run.find_window()
        red, field = (220, 40, 40), (60, 140, 60)
        # (x, y from the bottom): the landmark and the field in the world and,
        # a quarter of their size, in the minimap at the top-right corner
        # (x 350 to 470, y 230 to 310).
        expected = [((80, 160), red), ((20, 30), field), ((350 + 20, 230 + 40), red), ((350 + 5, 230 + 5), field),
                    ((350 + 60, 230 + 70), (10, 10, 20))]

        def minimap_drawn():
            screen = run.screenshot()
            return all(close_to(screen.pixel(x, HEIGHT - 1 - y), colour, 2) for (x, y), colour in expected)

        self.wait_for(minimap_drawn, run, "the minimap")
        output = self.finished(run)
        self.assertIn("render-texture: minimap 120 x 80", output.splitlines(), output)
        self.assertIn("render-texture: saved " + saved, output.splitlines(), output)
        picture = driver.Picture(saved, alpha=True)
        self.assertEqual((picture.width, picture.height), (120, 80))
        self.assertTrue(close_to(picture.pixel(20, 79 - 40), red + (255,), 2), picture.pixel(20, 79 - 40))

    def test_blend_modes(self):
        run = self.start("blend-modes", "--frames", "300")
        run.find_window()
        light, alpha, under = (255, 210, 80), 153 / 255, (30, 30, 60)

        def blended(mode, s, d):
            s, d = s / 255, d / 255
            out = {"normal": s * alpha + d * (1 - alpha), "additive": d + s * alpha,
                   "multiply": d * (1 - alpha) + s * d * alpha, "screen": d + s * alpha * (1 - d),
                   "premultiplied": s + d * (1 - alpha), "opaque": s, "custom (one, one)": s + d}[mode]
            return round(min(out, 1) * 255)

        modes = ["normal", "additive", "multiply", "screen", "premultiplied", "opaque", "custom (one, one)"]
        width = WIDTH / len(modes)

        def discs_blended():
            screen = run.screenshot()
            return all(close_to(screen.pixel(int(width * (c + 0.5)), HEIGHT - 1 - 40),
                                tuple(blended(mode, s, d) for s, d in zip(light, under)), 3)
                       for c, mode in enumerate(modes))

        self.wait_for(discs_blended, run, "each mode's disc")
        output = self.finished(run)
        for c, mode in enumerate(modes):
            self.assertIn("blend-modes: column %d %s" % (c, mode), output.splitlines(), output)
    def test_platformer(self):
        run = self.start("platformer", "--frames", "3600")
        run.find_window()
        grass, player, score = (70, 170, 60), (40, 90, 220), (255, 255, 255)
        self.wait_for(lambda: count_colour(run.screenshot(), grass) > 400, run, "the ground")
        start = run.screenshot()
        # The player stands on the grass near the left wall, the score at the
        # top left.
        self.assertGreater(count_colour(start, player, 0, 200, 160, 320), 40)
        self.assertGreater(count_colour(start, score, 0, 0, 120, 40), 20)
        # Run right, jumping twice on the way.
        run.xdotool("mousemove", "--window", run.window, "1", str(HEIGHT - 1), "keydown", "Right", "sleep", "2.5",
                    "key", "space", "sleep", "0.6", "key", "space", "sleep", "1", "keyup", "Right", "sleep", "1")
        moved = run.screenshot()
        # Followed by the camera, the player is still in the window, and the
        # score stayed where it was while the level scrolled under it.
        self.assertGreater(count_colour(moved, player), 40)
        self.assertGreater(count_colour(moved, grass, 0, 200, WIDTH, 320), 400)
        self.assertGreater(count_colour(moved, score, 0, 0, 120, 40), 20)
        run.key("Escape")
        output = self.finished(run)
        taken = [line for line in output.splitlines() if line.startswith("platformer: coin ")]
        self.assertGreaterEqual(len(taken), 3, output)
        player_at = re.search(r"platformer: player at \((-?\d+), (-?\d+)\)", output)
        camera_at = re.search(r"platformer: camera at \((-?\d+), (-?\d+)\)", output)
        self.assertIsNotNone(player_at, output)
        self.assertIsNotNone(camera_at, output)
        # Run well past the first window; the camera came after it, the
        # player inside its dead zone (120 x 80 around the centre) once it
        # settled, and never below the level's bottom edge (160: half the
        # window).
        self.assertGreater(int(player_at.group(1)), 400, output)
        self.assertGreater(int(camera_at.group(1)), 240, output)
        self.assertLessEqual(abs(int(camera_at.group(1)) - int(player_at.group(1))), 61, output)
        self.assertGreaterEqual(int(camera_at.group(2)), 160, output)

    def test_replay(self):
        recording = os.path.join(self.work, "birds.rec")
        run = self.start("replay", "record", recording)
        run.find_window()
        bird = driver.dominant_colour(resource("b3.png"))
        for x, y in ((100, 100), (240, 200), (380, 60)):
            # A click made while the window is still coming up can be lost:
            # each one is made again until its bird shows.
            for _ in range(5):
                run.click(x, y)
                shown = time.time() + 5
                while time.time() < shown and count_colour(run.screenshot(), bird, x - 25, HEIGHT - y - 25, x + 25,
                                                           HEIGHT - y + 25) < 20:
                    time.sleep(0.2)
                if time.time() < shown:
                    break
        run.key("Escape")
        played = self.finished(run)
        summary = re.search(r"replay: 3 birds, the last turned [0-9.]+ degrees", played)
        self.assertIsNotNone(summary, played)

        # Nobody drives the second run: the clicks, the Escape and the angles
        # come from the recording.
        again = self.start("replay", "replay", recording)
        replayed = self.finished(again)
        self.assertIn(summary.group(0), replayed)
        frames = sum(1 for line in open(recording) if re.match(r"^\d+ hash ", line))
        self.assertIn("replay matched %d frames" % frames, replayed)

    def test_drawnode(self):
        run = self.start("drawnode", "--frames", "300")
        run.find_window()
        red, green, blue, yellow, background = (220, 40, 40), (40, 180, 80), (60, 120, 220), (240, 200, 40), (30, 30, 40)
        expected = [((100, 80), red), ((380, 90), green), ((240, 250), blue),  # (x, y from the bottom)
                    ((240, 150), yellow), ((278, 150), yellow), ((240, 188), yellow),  # the diamond's points
                    ((266, 176), background), ((214, 124), background)]  # corners the turn took away

        def shapes_drawn():
            screen = run.screenshot()
            return all(close_to(screen.pixel(x, HEIGHT - 1 - y), colour, 2) for (x, y), colour in expected)

        self.wait_for(shapes_drawn, run, "the shapes")
        self.finished(run)

    def test_custom_draw(self):
        run = self.start("custom-draw", "--frames", "300")
        run.find_window()
        blue, red, green = (40, 60, 220), (220, 30, 30), (30, 200, 60)
        band = (128, 115, 13)  # the translucent yellow band over black
        band_over_blue = (148, 145, 123)
        # (x, y from the bottom): the GL band lies over the blue rectangle
        # drawn before it and under the red square and green rectangle drawn
        # after it.
        expected = [((100, 60), blue), ((100, 160), band_over_blue), ((230, 160), band), ((280, 160), red),
                    ((400, 160), green), ((400, 110), green), ((230, 60), (0, 0, 0))]

        def drawn_in_order():
            screen = run.screenshot()
            return all(close_to(screen.pixel(x, HEIGHT - 1 - y), colour, 3) for (x, y), colour in expected)

        self.wait_for(drawn_in_order, run, "the band between the shapes")
        self.finished(run)

    def test_sprite_sheet(self):
        run = self.start("sprite-sheet", "--frames", "240")
        run.find_window()
        # (x, y from the bottom): the coin's face in every frame, the gem's
        # upper and lower halves, and the sheet's other frames nowhere.
        expected = [((160, 160), (250, 200, 40)), ((320, 175), (200, 60, 230)), ((320, 145), (120, 30, 160)),
                    ((240, 160), (0, 0, 0)), ((400, 160), (0, 0, 0))]

        def frames_drawn():
            screen = run.screenshot()
            return all(close_to(screen.pixel(x, HEIGHT - 1 - y), colour, 2) for (x, y), colour in expected)

        self.wait_for(frames_drawn, run, "the coin and the gem")
        output = self.finished(run)
        found = re.search(r"sprite-sheet: (\d+) frames, (\d+) region changes, one texture: (\w+)", output)
        self.assertIsNotNone(found, output)
        self.assertEqual(int(found.group(1)), 5, output)
        # Four frames a cycle of 0.5 s (the last one stays two delays) over
        # four seconds: eight cycles, each with four new regions.
        self.assertTrue(26 <= int(found.group(2)) <= 34, output)
        self.assertEqual(found.group(3), "yes", output)

    def test_inspector(self):
        run = self.start("inspector", "--frames", "1200")
        run.find_window()
        dot = (80, 200, 120)  # the first dot's colour
        # The 1/60 s line: a pixel row 25 pixels up a 50-pixel graph whose
        # top is 4 pixels under the window's top, 240 pixels long.
        line_row, yellow = 4 + 50 - 25 - 1, (255, 217, 0)

        def line_pixels():
            return count_colour(run.screenshot(), yellow, 4, line_row, 244, line_row + 1)

        self.wait_for(lambda: count_colour(run.screenshot(), dot) > 50, run, "the dots")
        self.assertEqual(line_pixels(), 0, "the inspector is hidden at start")
        run.key("F1")
        self.wait_for(lambda: line_pixels() > 200, run, "the inspector's graph")
        run.key("F2")
        run.key("F1")
        self.wait_for(lambda: line_pixels() == 0, run, "the inspector hidden again")
        run.key("Escape")
        output = self.finished(run)
        # Twelve dots of flat triangles in one batch, one action each.
        self.assertIn("inspector: draws 1 quads 0 nodes 13 actions 12", output)
        tree = [line for line in output.splitlines() if "DotsScene tag 0" in line or line.startswith("  DrawNode ")]
        self.assertEqual(len(tree), 13, output)
        self.assertRegex(tree[0], r"^DotsScene tag 0 at \(0, 0\) size 0x0 visible z 0 actions 0$")
        self.assertRegex(tree[1], r'^  DrawNode "even dot" at \(40, [\d.]+\) size [\d.]+x[\d.]+ visible z 0 actions 1$')

    def test_typeset_text(self):
        # Ten seconds of frames: time to look at it before it ends by itself.
        run = self.start("typeset-text", "--frames", "600")
        run.find_window()
        white = (255, 255, 255)

        def ink_rows(screen):
            """Rows (from the top) with white ink between the grey title and
            the status display, each with its leftmost and rightmost white
            column."""
            rows = {}
            for y in range(50, HEIGHT - 50):
                xs = [x for x in range(WIDTH) if close_to(screen.pixel(x, y), white, 60)]
                if xs:
                    rows[y] = (xs[0], xs[-1])
            return rows

        self.wait_for(lambda: len(ink_rows(run.screenshot())) > 40, run, "the paragraph")
        rows = ink_rows(run.screenshot())
        # Lines of ink with blank rows between them: the line feed and the
        # wrapping make at least three.
        bands, previous = [], None
        for y in sorted(rows):
            if previous is None or y > previous + 1:
                bands.append([])
            bands[-1].append(y)
            previous = y
        self.assertGreaterEqual(len(bands), 3, bands)
        for band in bands:
            left = min(rows[y][0] for y in band)
            right = max(rows[y][1] for y in band)
            self.assertLessEqual(right - left, 400, "wrapped within the width")
            self.assertAlmostEqual((left + right) / 2, WIDTH / 2, delta=6, msg="centred: %d..%d" % (left, right))

        output = self.finished(run)
        found = re.search(r"typeset-text: box (\d+) x (\d+), wrapped at 400", output)
        self.assertIsNotNone(found, output)
        width, height = int(found.group(1)), int(found.group(2))
        self.assertTrue(300 < width <= 400, output)
        self.assertGreater(height, 3 * 24, output)

    def test_live_reload(self):
        swatch = os.path.join(self.work, "swatch.png")
        with open(swatch, "wb") as out:
            out.write(png_bytes(8, 8, (200, 40, 40, 255)))
        run = self.start("live-reload", "--frames", "900")
        run.find_window()

        def centre_is(colour):
            return close_to(run.screenshot().pixel(240, HEIGHT - 1 - 160), colour)

        self.wait_for(lambda: centre_is((200, 40, 40)), run, "the first picture")
        # Saved as editors save: a temporary file renamed over the old one.
        blue = png_bytes(16, 4, (40, 40, 200, 255))
        with open(swatch + ".part", "wb") as out:
            out.write(blue)
        os.rename(swatch + ".part", swatch)
        self.wait_for(lambda: centre_is((40, 40, 200)), run, "the saved picture")
        # A save cut short: the last good picture stays.
        with open(swatch, "wb") as out:
            out.write(blue[:len(blue) // 2])
        time.sleep(1.0)
        self.assertTrue(centre_is((40, 40, 200)))
        with open(swatch, "wb") as out:
            out.write(png_bytes(4, 4, (40, 200, 40, 255)))
        self.wait_for(lambda: centre_is((40, 200, 40)), run, "the next good save")

        output = self.finished(run)
        self.assertIn("live-reload: swatch.png is 16 x 4, reload 1", output)
        self.assertIn("live-reload: swatch.png is 4 x 4, reload 2", output)
        self.assertEqual(len(re.findall(r"swatch\.png.*the old picture stays", output)), 1, output)


if __name__ == "__main__":
    unittest.main()
