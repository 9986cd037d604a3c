"""A short scripted session of Skimmo on a private X server: the title, New,
a few flaps, the round's end, Exit. Saves screenshots and an animated GIF."""

import os
import shutil
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import skimmo_driver as driver  # noqa: E402


def main(run_dir, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    frames_dir = tempfile.mkdtemp(prefix="skimmo-frames-")
    display = driver.PrivateDisplay()
    game = driver.Skimmo(run_dir, display)
    frames = []
    recording = threading.Event()
    recording.set()

    def record():
        while recording.is_set():
            path = os.path.join(frames_dir, "frame%04d.png" % len(frames))
            try:
                game.screenshot(path)
                frames.append(path)
            except RuntimeError:
                pass
            time.sleep(0.05)

    try:
        time.sleep(1.5)
        game.screenshot(os.path.join(out_dir, "1-title.png"))
        recorder = threading.Thread(target=record)
        recorder.start()
        game.click(180, 270)                      # New
        time.sleep(0.4)
        game.click(250, 100, hold=0.06, gap=0.25, times=5)   # a few flaps
        time.sleep(0.3)
        game.screenshot(os.path.join(out_dir, "2-play.png"))
        time.sleep(3.0)                           # the round ends at a pipe
        recording.clear()
        recorder.join()
        game.screenshot(os.path.join(out_dir, "3-game-over.png"))
        game.click(180, 170)                      # Exit
        status = game.wait_exit()
    finally:
        recording.clear()
        game.kill()
        display.close()

    gif = os.path.join(out_dir, "skimmo.gif")
    if frames:
        driver.subprocess.run([driver.CONVERT, "-delay", "8", "-loop", "0", *frames,
                               "-resize", "50%", "-layers", "Optimize", gif], check=True)
    shutil.rmtree(frames_dir, ignore_errors=True)
    print("Skimmo ran without a display (exit status %d)." % status)
    print("Screenshots and an animated GIF of the session are in %s:" % os.path.abspath(out_dir))
    for name in sorted(os.listdir(out_dir)):
        print("  " + name)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
