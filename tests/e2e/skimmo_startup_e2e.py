"""Skimmo refusing to start, from a copy of its run folder: without a display
or without OpenGL on it, and with pictures, sounds or the font missing or
broken. Each must end at once with status 1 and one line that says why."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.environ["PLENKO_SOURCE_DIR"], "tools"))
import skimmo_driver as driver  # noqa: E402

RUN_DIR = os.environ["PLENKO_RUN_DIR"]


def run_skimmo(work, env, timeout=60):
    """Runs the game in work until it ends; returns (status, stdout, stderr)."""
    done = subprocess.run(["./Skimmo"], cwd=work, env=env, capture_output=True, text=True, timeout=timeout)
    return done.returncode, done.stdout, done.stderr


def audible(path):
    """True when the disk sound device wrote any sample that is not silence."""
    if not os.path.exists(path):
        return False
    with open(path, "rb") as raw:
        data = raw.read()
    return any(struct.unpack("<%dh" % (len(data) // 2), data[:len(data) // 2 * 2]))


class SkimmoStartup(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="skimmo-startup-")
        shutil.copytree(RUN_DIR, self.work, dirs_exist_ok=True)
        self.env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        self.displays = []

    def tearDown(self):
        for display in self.displays:
            display.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def display(self, *xvfb_args):
        made = driver.PrivateDisplay(*xvfb_args)
        self.displays.append(made)
        return made.name

    def assert_one_line_exit(self, env, *expected):
        status, out, err = run_skimmo(self.work, env)
        self.assertEqual(status, 1, err)
        self.assertEqual(out, "")
        lines = err.splitlines()
        self.assertEqual(len(lines), 1, err)
        for part in expected:
            self.assertIn(part, lines[0])

    def test_no_display_ends_with_one_line_and_status_one(self):
        if os.path.exists("/tmp/.X11-unix/X77"):
            self.skipTest("something serves display :77 here")
        cases = (
            (dict(self.env, DISPLAY=":77"), ("cannot start the window system", 'display ":77"',
                                             "X11: Failed to open display :77")),
            ({k: v for k, v in self.env.items() if k != "DISPLAY"},
             ("cannot start the window system", "DISPLAY is not set", "X11:")),
        )
        for env, expected in cases:
            with self.subTest(display=env.get("DISPLAY")):
                self.assert_one_line_exit(env, *expected)

    def test_display_without_opengl_ends_with_one_line_and_status_one(self):
        name = self.display("-extension", "GLX")
        self.assert_one_line_exit(dict(self.env, DISPLAY=name), "cannot open a window", 'display "%s"' % name, "GLX")

    def test_files_that_do_not_load_are_named_and_the_title_never_shows(self):
        name = self.display()
        font_bytes = open(os.path.join(RUN_DIR, "3.ttf"), "rb").read()

        def remove(*paths):
            for path in paths:
                os.remove(os.path.join(self.work, path))

        def write(path, data):
            with open(os.path.join(self.work, path), "wb") as out:
                out.write(data)

        def cut(path, length):
            with open(os.path.join(RUN_DIR, path), "rb") as whole:
                write(path, whole.read(length))

        # What to break, then the words each broken file must be named with.
        cases = (
            ("background missing", lambda: remove("res/bg_day.png"),
             [("res/bg_day.png", "No such file or directory")]),
            ("background cut short", lambda: cut("res/bg_day.png", 300), [("res/bg_day.png", "")]),
            ("New button gone, wing sound garbage, logo gone",
             lambda: (remove("res/new.png", "res/logo.mp3"), write("res/Wing.wav", b"not a sound" * 50)),
             [("res/new.png", "No such file or directory"), ("res/Wing.wav", ""),
              ("res/logo.mp3", "No such file or directory")]),
            ("font missing", lambda: remove("3.ttf"), [(os.path.join(self.work, "3.ttf"), "No such file")]),
            ("font cut short", lambda: write("3.ttf", font_bytes[:1000]), [(os.path.join(self.work, "3.ttf"), "")]),
        )
        for what, breakit, named in cases:
            with self.subTest(what):
                shutil.rmtree(self.work)
                shutil.copytree(RUN_DIR, self.work)
                breakit()
                sound = os.path.join(self.work, "sound.raw")
                env = dict(self.env, DISPLAY=name, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=sound)
                status, out, err = run_skimmo(self.work, env)
                self.assertEqual(status, 1, err)
                message = [line for line in err.splitlines() if line.startswith("Skimmo cannot start")]
                self.assertEqual(len(message), 1, err)
                for path, reason in named:
                    at = message[0].find(path)
                    self.assertGreaterEqual(at, 0, "%s not named in: %s" % (path, message[0]))
                    self.assertIn(reason, message[0][at:])
                # Nothing else is named: every other file is fine.
                self.assertEqual(message[0].count("; "), len(named) - 1, message[0])
                # The title scene never started: its logo sound was not played.
                self.assertFalse(audible(sound), "the logo sound played")
                self.assertNotIn("Memeory Track", err)


if __name__ == "__main__":
    unittest.main()
