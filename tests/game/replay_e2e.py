"""Record and replay with the real Skimmo: a round played with XTest input
replays without input to the same frames, from the save store it was played
with whatever the real save file holds, and edited recordings are caught
where they were changed."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.environ["PLENKO_SOURCE_DIR"], "tools"))
import record_skimmo  # noqa: E402
import skimmo_driver as driver  # noqa: E402

RUN_DIR = os.environ["PLENKO_RUN_DIR"]
RECORDINGS = os.path.join(os.environ["PLENKO_SOURCE_DIR"], "tests", "game", "recordings")
SCORING = os.path.join(RECORDINGS, "scores-one-then-hits-a-pipe.rec")


def hash_lines(text):
    return [line for line in text.splitlines() if re.match(r"^\d+ hash ", line)]


class SkimmoReplayEndToEnd(unittest.TestCase):
    def setUp(self):
        self.display = driver.PrivateDisplay()
        self.work = tempfile.mkdtemp(prefix="skimmo-replay-")

    def tearDown(self):
        self.display.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def replay(self, recording, save=None):
        """Runs the game on the recording, unpaced, in a fresh copy of the run
        folder (with save as its save file, if given), with nothing driving
        it: exit status, standard error, and the save file's text."""
        folder = tempfile.mkdtemp(dir=self.work)
        shutil.copytree(RUN_DIR, folder, dirs_exist_ok=True)
        for leftover in ("PlenkoPlayerSave.xml", "sin.dat"):
            if os.path.exists(os.path.join(folder, leftover)):
                os.remove(os.path.join(folder, leftover))
        if save is not None:
            with open(os.path.join(folder, "PlenkoPlayerSave.xml"), "w") as out:
                out.write(save)
        env = dict(os.environ, DISPLAY=self.display.name, SDL_AUDIODRIVER="dummy", PLENKO_REPLAY=recording,
                   PLENKO_REPLAY_FAST="1")
        env.pop("PLENKO_RECORD", None)
        done = subprocess.run([os.path.join(folder, "Skimmo")], cwd=folder, env=env, capture_output=True, text=True,
                              timeout=120)
        save = os.path.join(folder, "PlenkoPlayerSave.xml")
        return done.returncode, done.stderr, open(save).read() if os.path.exists(save) else None

    def test_a_round_played_with_xtest_replays_without_input_to_the_same_end(self):
        path = os.path.join(self.work, "played.rec")
        saved, status = record_skimmo.record(RUN_DIR, path, flaps=3, display=self.display)
        self.assertEqual(status, 0)
        self.assertIsNotNone(saved, "the round ended and saved its best score")
        text = open(path).read()
        frames = len(hash_lines(text))
        self.assertGreater(frames, 100)
        self.assertIn(" press left ", text)

        self.assertIn("\nstore\n", text)

        # The round was played from an empty store; the real save file now
        # holds another best score, which the game would show if the replay
        # read it. The replay plays on the store the recording holds and
        # leaves the real file as it was.
        status, err, replayed = self.replay(path, save="<best>7</best>\n")
        self.assertEqual(status, 0, err)
        self.assertIn("replay matched %d frames\n" % frames, err)
        self.assertNotIn("differs", err)
        self.assertEqual(replayed, "<best>7</best>\n")

    def test_edited_recordings_are_caught_where_they_were_changed(self):
        original = open(SCORING).read()
        lines = original.splitlines(keepends=True)
        frames = len(hash_lines(original))

        def edited(name, change):
            path = os.path.join(self.work, name)
            with open(path, "w") as out:
                out.write(change(list(lines)))
            return path

        def move_release(ls):
            at = next(i for i, line in enumerate(ls) if line.startswith("6 release left"))
            ls[at] = "7" + ls[at][1:]
            return "".join(ls)

        def change_hash(ls):
            at = next(i for i, line in enumerate(ls) if line.startswith("100 hash "))
            digit = ls[at][-2]
            ls[at] = ls[at][:-2] + ("0" if digit != "0" else "1") + "\n"
            return "".join(ls)

        def cut_inside_frame_150(ls):
            at = next(i for i, line in enumerate(ls) if line.startswith("150 hash "))
            return "".join(ls[:at]) + ls[at][:10]

        def bad_line(ls):
            at = next(i for i, line in enumerate(ls) if line.startswith("50 hash "))
            ls.insert(at, "50 flap now\n")
            return "".join(ls), at + 1

        def escape_at_frame_5(ls):
            at = next(i for i, line in enumerate(ls) if line.startswith("5 "))
            return "".join(ls[:at] + ["5 keydown 3 -\n", "5 keyup 3 -\n"] + ls[at:])

        def no_hashes(ls):
            return "".join(line for line in ls if " hash " not in line)

        bad_text, bad_number = bad_line(list(lines))
        cases = [
            ("one release moved a frame later", edited("moved.rec", move_release), 1,
             r"differs at frame 6: expected hash [0-9a-f]{16}, actual [0-9a-f]{16}; first node that differs: "
             r"node 2, Sprite at /0/0\n"),
            ("one frame's hash changed", edited("hash.rec", change_hash), 1,
             r"differs at frame 100: expected hash [0-9a-f]{16}, actual [0-9a-f]{16}; first node that differs: "
             r"none by itself"),
            ("cut inside frame 150", edited("cut.rec", cut_inside_frame_150), 0,
             r"ends inside frame 150 .*\n(.|\n)*replay matched 150 frames\n"),
            ("a line that is not a record", edited("bad.rec", lambda ls: bad_text), 1,
             r"Cannot replay \".*bad.rec\": line %d: \"flap\" is not a kind of line" % bad_number),
            ("the game ends before the recording", edited("escape.rec", escape_at_frame_5), 1,
             r"replay of \".*escape.rec\" ended early: the game ended after 6 matched frames"),
            ("frames without hashes", edited("unhashed.rec", no_hashes), 1,
             r"Cannot replay \".*unhashed.rec\": line \d+: frame 0 has no \"hash\" line"),
        ]
        self.assertGreater(frames, 150)
        for what, path, expected_status, expected in cases:
            with self.subTest(what):
                status, err, _ = self.replay(path)
                self.assertEqual(status, expected_status, err)
                self.assertRegex(err, expected)
                if expected_status:
                    self.assertNotIn("replay matched", err)


if __name__ == "__main__":
    unittest.main()
