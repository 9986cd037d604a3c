"""Skimmo played end to end: the real program from its run folder, a private
X server, real pointer and key input, the screen and the files it writes read
back."""

import os
import re
import shutil
import struct
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.environ["PLENKO_SOURCE_DIR"], "tools"))
import skimmo_driver as driver  # noqa: E402

RUN_DIR = os.environ["PLENKO_RUN_DIR"]
RES = os.path.join(RUN_DIR, "res")


def resource(name):
    return driver.Picture(os.path.join(RES, name), alpha=True)


class SkimmoEndToEnd(unittest.TestCase):
    def setUp(self):
        self.display = driver.PrivateDisplay()
        self.work = tempfile.mkdtemp(prefix="skimmo-e2e-")
        self.shots = tempfile.mkdtemp(prefix="skimmo-shots-")
        self.audio = os.path.join(self.work, "audio.raw")
        self.game = driver.Skimmo(RUN_DIR, self.display, work_dir=self.work, audio_file=self.audio)

    def tearDown(self):
        self.game.kill()
        self.display.close()
        shutil.rmtree(self.work, ignore_errors=True)
        shutil.rmtree(self.shots, ignore_errors=True)

    def shot(self, name):
        return self.game.screenshot(os.path.join(self.shots, name + ".png"))

    def wait_for(self, condition, timeout=20.0, what="condition"):
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = condition()
            if value:
                return value
            time.sleep(0.25)
        self.fail("timed out waiting for " + what)

    def title_is_showing(self):
        screen = self.shot("title")
        return all(driver.region_match(screen, resource(name), x, y) > 0.9
                   for name, x, y in (("title.png", 180, 520), ("new.png", 180, 270), ("exit.png", 180, 170)))

    def start_round(self):
        self.wait_for(self.title_is_showing, what="the title screen")
        self.game.click(180, 270)

    def game_over_is_showing(self):
        screen = self.shot("over")
        return (driver.region_match(screen, resource("over.png"), 180, 540) > 0.9 and
                driver.region_match(screen, resource("broad.png"), 180, 400) > 0.7)

    def test_title_screen_shows_its_art_and_plays_the_logo(self):
        self.wait_for(self.title_is_showing, what="the title screen")
        screen = self.shot("title-check")
        background = resource("bg_day.png")
        # The background fills the window at scale 1.5: its top-left texel
        # shows in the window's top-left corner.
        corner = background.pixel(1, 1)[:3]
        for got, expected in zip(screen.pixel(2, 2), corner):
            self.assertLessEqual(abs(got - expected), 20)
        bird_colour = driver.dominant_colour(resource("b3.png"))
        self.assertIsNotNone(driver.bird_row(screen, bird_colour, column_range=(160, 200)),
                             "the bird flaps above the buttons")
        # The logo sound reached the (disk) sound device.
        self.wait_for(lambda: driver.audible(self.audio), timeout=10, what="the logo sound")

    def test_round_without_flaps_ends_by_itself_and_saves_best_zero(self):
        self.start_round()
        self.wait_for(self.game_over_is_showing, what="the game-over layer")
        save = self.game.file("PlenkoPlayerSave.xml")
        self.wait_for(lambda: os.path.exists(save) and open(save).read().strip(), what="the save file")
        with open(save) as saved:
            self.assertEqual(saved.read().strip(), "<best>0</best>")

    def test_flaps_raise_the_bird(self):
        self.start_round()
        colour = driver.dominant_colour(resource("b3.png"))
        before = driver.bird_row(self.game.quick_screenshot(), colour)
        self.assertIsNotNone(before)
        # About eight flaps a second lift 400 pixels a second against a
        # sinking of 180 at the full frame rate (less when frames are slower,
        # which is also when a press might be missed).
        self.game.click(250, 100, hold=0.06, gap=0.06, times=4)
        after = driver.bird_row(self.game.quick_screenshot(), colour)
        self.assertIsNotNone(after)
        self.assertLess(after, before - 30, "the bird is higher on screen")

    def audio_peak_after(self, mark):
        """Largest sample the sound device has played since byte `mark`."""
        with open(self.audio, "rb") as raw:
            raw.seek(mark)
            data = raw.read()
        count = len(data) // 2
        samples = struct.unpack("<%dh" % count, data[:count * 2])
        return max((abs(s) for s in samples), default=0)

    def bird_above_its_start(self):
        # A round's bird starts at y = 420 and only sinks unless it flaps.
        colour = driver.dominant_colour(resource("b3.png"))
        row = driver.bird_row(self.game.quick_screenshot(), colour)
        return row is not None and row < driver.row_of(420) - 30

    def new_round_by_enter_then_flaps(self, key):
        # Keys are queued and delivered in order, so the flaps reach the new
        # round however slowly its first frames come.
        self.game.key("Return")
        self.game.key(key, hold=0.05, gap=0.05, times=6)
        self.wait_for(self.bird_above_its_start, timeout=10, what=key + " flaps in a round started by Enter")

    def test_keyboard_plays_two_rounds_and_quits(self):
        self.wait_for(self.title_is_showing, what="the title screen")
        # Two seconds of output: the one-second logo is over, so whatever
        # sounds from here on is the wing.
        self.wait_for(lambda: os.path.exists(self.audio) and
                      os.path.getsize(self.audio) > 2 * 44100 * 4, what="the logo to end")
        mark = os.path.getsize(self.audio)
        self.new_round_by_enter_then_flaps("space")
        self.wait_for(lambda: self.audio_peak_after(mark) > 1000, timeout=10, what="the wing sound")

        self.wait_for(self.game_over_is_showing, what="the first round's end")
        self.new_round_by_enter_then_flaps("Up")

        self.wait_for(self.game_over_is_showing, what="the second round's end")
        self.game.key("Escape")
        self.assertEqual(self.game.wait_exit(), 0)

    def test_escape_on_the_title_exits(self):
        self.wait_for(self.title_is_showing, what="the title screen")
        self.game.key("Escape")
        self.assertEqual(self.game.wait_exit(), 0)
    def start_elsewhere(self, folder_mode=0o755, **options):
        """Restarts the game from the copy's program, in an empty folder of
        its own as the working directory."""
        self.game.kill()
        start = tempfile.mkdtemp(prefix="skimmo-start-")
        self.addCleanup(shutil.rmtree, start, ignore_errors=True)
        os.chmod(start, folder_mode)
        self.game = driver.Skimmo(RUN_DIR, self.display, work_dir=self.work, start_dir=start, **options)
        return start

    def test_started_from_another_folder_finds_everything_and_writes_there(self):
        start = self.start_elsewhere(audio_file=self.audio)
        self.wait_for(self.title_is_showing, what="the title screen")
        self.wait_for(lambda: driver.audible(self.audio), timeout=10, what="the logo sound")
        # The round's score label needs the font: without it the game would end.
        self.start_round()
        self.wait_for(self.game_over_is_showing, what="the game-over layer")
        self.assertIsNone(self.game.process.poll())
        save = os.path.join(start, "PlenkoPlayerSave.xml")
        self.wait_for(lambda: os.path.exists(save) and open(save).read().strip(), what="the save file")
        self.wait_for(lambda: os.path.exists(os.path.join(start, "sin.dat")), what="the sine table")

    def test_a_read_only_folder_costs_one_line_each_and_nothing_else(self):
        # Root writes anywhere: the game then runs as another user.
        start = self.start_elsewhere(folder_mode=0o555, as_user=65534 if os.geteuid() == 0 else None)
        self.start_round()
        self.wait_for(self.game_over_is_showing, what="the game-over layer")
        self.assertIsNone(self.game.process.poll(), "the game runs on")
        self.assertEqual(os.listdir(start), [])

        def log_lines():
            with open(self.game.file("stderr.txt")) as err:
                return [line for line in err.read().splitlines() if "cannot write" in line]
        self.wait_for(lambda: len(log_lines()) >= 2, what="the two lines")
        lines = log_lines()
        self.assertEqual(len(lines), 2, lines)
        self.assertEqual(sum("sin.dat" in line for line in lines), 1, lines)
        self.assertEqual(sum("PlenkoPlayerSave.xml" in line for line in lines), 1, lines)

    def test_exit_ends_with_status_zero_and_the_leak_report(self):
        self.wait_for(self.title_is_showing, what="the title screen")
        self.game.click(180, 170)
        self.assertEqual(self.game.wait_exit(), 0)
        with open(self.game.file("stderr.txt")) as err:
            lines = [line for line in err.read().splitlines() if line.strip()]
        # The director's release ends the whole engine, services included:
        # the report after it finds nothing alive.
        self.assertEqual(lines[-1], "[Memeory]: all objects are delete")
        self.assertEqual(os.path.getsize(self.game.file("sin.dat")), 72000)


if __name__ == "__main__":
    unittest.main()
