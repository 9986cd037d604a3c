"""Skimmo's page (scripts/build-web.sh) played in headless Chromium from a
server on 127.0.0.1: its title screen shows the desktop's pixels, a click
starts a round and flaps keep the bird up, the best score survives a reload
(IndexedDB), and the desktop's recorded rounds replay in the page to the
same frame hashes."""

import functools
import http.server
import json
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

SITE = os.environ["PLENKO_WEB_SITE"]
RUN_DIR = os.environ["PLENKO_RUN_DIR"]
RECORDINGS = os.path.join(os.environ["PLENKO_SOURCE_DIR"], "tests", "game", "recordings")
PAGE_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "page.js")
NEW_BUTTON = (180, 370)  # canvas pixels from the top left
FLAP_SPOT = (250, 540)
# The title's bird, and the status lines in the bottom left corner.
BIRD_BOX = (150, 195, 210, 245)
STATUS_BOX = (0, 575, 130, 640)
# Random numbers whose first pipes a bird that never flaps does not pass.
ROUND_SEED = 11394957520037185152


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Server:
    """The page's folder and the recordings, served on 127.0.0.1."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="skimmo-site-")
        shutil.copytree(SITE, self.root, dirs_exist_ok=True)
        for name in os.listdir(RECORDINGS):
            if name.endswith(".rec"):
                shutil.copy(os.path.join(RECORDINGS, name), self.root)
        handler = functools.partial(QuietHandler, directory=self.root)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()
        shutil.rmtree(self.root, ignore_errors=True)


def differing(first, second, box=None, level=8):
    """Pixels of two same-sized screenshots whose channels differ by more
    than level, within box (left, top, right, bottom) or everywhere."""
    left, top, right, bottom = box or (0, 0, first.width, first.height)
    return sum(1 for y in range(top, bottom) for x in range(left, right)
               if max(abs(a - b) for a, b in zip(first.pixel(x, y), second.pixel(x, y))) > level)


class SkimmoInTheBrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server()

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="skimmo-web-")

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def shot(self, name):
        return os.path.join(self.work, name)

    def play(self, steps, query=""):
        """Plays the steps in a fresh browser profile; the page's console lines."""
        done = subprocess.run(["node", PAGE_SCRIPT, self.server.url + query, json.dumps(steps)],
                              capture_output=True, text=True, timeout=240)
        lines = [line[len("console: "):] for line in done.stdout.splitlines() if line.startswith("console: ")]
        self.assertEqual(done.returncode, 0, done.stderr + "\n".join(lines))
        return lines

    def title_steps(self, name):
        # The first frame is out once the engine has said its first lines;
        # the title has no motion, so a second later it is settled.
        return [{"waitFor": "AudioEngine"}, {"wait": 1000}, {"shot": self.shot(name)}]

    def test_the_title_screen_shows_the_desktops_pixels(self):
        # Left out of the comparison, as not done in the browser yet: the
        # status lines (no bitmap font there). Pictures hold a transparent
        # ring and clamp to their edge in both builds, so their rims sample
        # alike. The bird flaps on the title, so the desktop's screenshot is
        # the one of several whose bird is the page's.
        self.play(self.title_steps("web.png"))
        web = driver.Picture(self.shot("web.png"))
        display = driver.PrivateDisplay()
        try:
            game = driver.Skimmo(RUN_DIR, display)
            try:
                time.sleep(1.5)
                shots = []
                for i in range(8):
                    shots.append(game.screenshot(self.shot("desktop%d.png" % i)))
                    time.sleep(0.04)
            finally:
                game.kill()
                shutil.rmtree(game.work, ignore_errors=True)
        finally:
            display.close()
        desktop = min(shots, key=lambda shot: differing(web, shot, box=BIRD_BOX, level=2))
        self.assertEqual((web.width, web.height), (desktop.width, desktop.height))
        within_two = beyond_eight = total = worst = 0
        for y in range(web.height):
            for x in range(web.width):
                if STATUS_BOX[0] <= x < STATUS_BOX[2] and STATUS_BOX[1] <= y < STATUS_BOX[3]:
                    continue
                difference = max(abs(a - b) for a, b in zip(web.pixel(x, y), desktop.pixel(x, y)))
                worst = max(worst, difference)
                within_two += difference <= 2
                beyond_eight += difference > 8
                total += 1
        self.assertGreaterEqual(within_two / total, 0.995, "share of pixels within 2 levels")
        self.assertEqual(beyond_eight, 0, "pixels more than 8 levels off (worst %d)" % worst)

    def test_a_click_starts_a_round_and_flaps_keep_the_bird_up(self):
        start = [{"waitFor": "AudioEngine"}, {"wait": 500}, {"shot": self.shot("title.png")},
                 {"click": list(NEW_BUTTON)}, {"wait": 200}, {"shot": self.shot("round.png")}]
        flaps = [step for _ in range(5) for step in ({"click": list(FLAP_SPOT)}, {"wait": 60})]
        self.play(start + flaps + [{"shot": self.shot("flapped.png")}])
        self.play([{"waitFor": "AudioEngine"}, {"wait": 500}, {"click": list(NEW_BUTTON)},
                   {"wait": 200 + 5 * 160}, {"shot": self.shot("sank.png")}])
        title = driver.Picture(self.shot("title.png"))
        round_ = driver.Picture(self.shot("round.png"))
        # The title's buttons are gone.
        self.assertGreater(differing(title, round_, box=(120, 345, 240, 395)), 1000)
        colour = driver.dominant_colour(driver.Picture(os.path.join(RUN_DIR, "res", "b3.png"), alpha=True))
        flapped = driver.bird_row(driver.Picture(self.shot("flapped.png")), colour)
        sank = driver.bird_row(driver.Picture(self.shot("sank.png")), colour)
        self.assertIsNotNone(flapped)
        self.assertIsNotNone(sank)
        self.assertLess(flapped, sank - 30, "the bird that flapped is higher on screen")

    def test_the_best_score_survives_a_reload(self):
        # The recorded round scores one and saves best 1 in the page's save
        # store. The page opened again then plays a round without flaps on
        # fixed random numbers and ends on the board that shows the best; a
        # fresh profile plays the same round, to best 0 there.
        again = "?seed=%d" % ROUND_SEED
        ended = [{"waitFor": "AudioEngine"}, {"wait": 500}, {"click": list(NEW_BUTTON)}, {"wait": 4500}]
        lines = self.play([{"waitFor": "replay matched"}, {"wait": 1000}, {"open": again}] + ended +
                          [{"shot": self.shot("kept.png")}], query="?replay=scores-one-then-hits-a-pipe.rec&fast")
        self.assertTrue(any(line.startswith("replay matched") for line in lines), lines)
        self.play(ended + [{"shot": self.shot("fresh.png")}], query=again)
        kept = driver.Picture(self.shot("kept.png"))
        fresh = driver.Picture(self.shot("fresh.png"))
        # The same round on the same board (its title, its score), but the
        # board's best differs.
        self.assertLess(differing(kept, fresh, box=(60, 60, 300, 130)), 20, "the same board and round")
        self.assertGreater(differing(kept, fresh, box=(140, 245, 220, 305)), 40, "the best shown")

    def test_the_sine_table_is_the_desktops_byte_for_byte(self):
        # Every hash a recording checks depends on it: the page computes and
        # saves it as the desktop does, and the bytes must be the same.
        self.play([{"waitFor": "AudioEngine"}, {"wait": 1500}, {"saved": ["sin.dat", self.shot("web-sin.dat")]}])
        display = driver.PrivateDisplay()
        try:
            game = driver.Skimmo(RUN_DIR, display)
            try:
                desktop_table = os.path.join(game.work, "sin.dat")
                deadline = time.time() + 30
                while not os.path.exists(desktop_table) and time.time() < deadline:
                    time.sleep(0.1)
                time.sleep(0.5)
                with open(desktop_table, "rb") as table:
                    desktop = table.read()
            finally:
                game.kill()
                shutil.rmtree(game.work, ignore_errors=True)
        finally:
            display.close()
        with open(self.shot("web-sin.dat"), "rb") as table:
            web = table.read()
        self.assertGreater(len(desktop), 1000)
        self.assertEqual(web, desktop)

    def test_desktop_recordings_replay_in_the_page_to_the_same_hashes(self):
        for name in ("scores-one-then-hits-a-pipe.rec", "hits-the-first-pipe.rec"):
            with self.subTest(recording=name):
                with open(os.path.join(RECORDINGS, name)) as recording:
                    frames = {int(line.split()[0]) for line in recording if re.match(r"^\d+ hash ", line)}
                lines = self.play([{"waitFor": "replay "}], query="?replay=%s&fast" % name)
                results = [line for line in lines if line.startswith("replay ")]
                self.assertEqual(results, ["replay matched %d frames" % len(frames)], lines)
                self.assertIn("Director: the game has ended; the page keeps its last frame", lines)


if __name__ == "__main__":
    unittest.main()
