"""Records a round of the real Skimmo played with XTest input (xdotool) on a
private X server: New at once, a number of flaps early in the round, then
Escape once the round is over. Used to make the recordings that Skimmo's
suite replays (tests/game/recordings) and by the test that replays a round
it has just played.

    python3 tools/record_skimmo.py RUN_DIR OUT.rec FLAPS
"""

import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import skimmo_driver as driver  # noqa: E402

# Far longer than a round lasts (about four seconds to the second pair).
ROUND_SECONDS = 30


def record(run_dir, path, flaps, display=None):
    """Plays one round into the recording at path; returns the save file's
    text (None when there is none) and the game's exit status."""
    own_display = display is None
    display = display or driver.PrivateDisplay()
    work = tempfile.mkdtemp(prefix="skimmo-record-")
    previous = os.environ.get("PLENKO_RECORD")
    os.environ["PLENKO_RECORD"] = os.path.abspath(path)
    try:
        game = driver.Skimmo(run_dir, display, work_dir=work)
        # The window may be up before it is mapped and takes the click.
        time.sleep(0.3)
        game.click(180, 270, hold=0.05, gap=0.05)
        if flaps:
            game.click(180, 300, hold=0.05, gap=0.1, times=flaps)
        # The round's end writes the best score.
        save = game.file("PlenkoPlayerSave.xml")
        deadline = time.time() + ROUND_SECONDS
        while not os.path.exists(save) and time.time() < deadline:
            time.sleep(0.1)
        time.sleep(0.2)
        game.key("Escape", hold=0.05, gap=0.05)
        status = game.wait_exit(30)
        text = open(save).read() if os.path.exists(save) else None
        return text, status
    finally:
        if previous is None:
            del os.environ["PLENKO_RECORD"]
        else:
            os.environ["PLENKO_RECORD"] = previous
        shutil.rmtree(work, ignore_errors=True)
        if own_display:
            display.close()


if __name__ == "__main__":
    saved, exit_status = record(sys.argv[1], sys.argv[2], int(sys.argv[3]))
    print("exit status", exit_status, "save file", saved)
