"""Skimmo refusing to start, from a copy of its run folder: without a display
or without OpenGL on it. Each must end at once with status 1 and one line
that says why."""

import os
import shutil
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


if __name__ == "__main__":
    unittest.main()
