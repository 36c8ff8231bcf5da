"""SIGTERM and SIGINT end the game as a close request does, with status 0
and nothing on stderr, however early they come once main has begun: during
start-up, before SDL runs, and in flight. Before main the process is still
loading its shared libraries and nothing of ours can run.

In the sanitizer build the same runs also show that the game ends with no
leak and no memory error: either would make the status non-zero.

Usage: quit_signals_test.py FLIGHTSIM_BINARY ASSETS_DIR SIGNAL_BEFORE_SDL_LIBRARY
"""
import os
import signal
import subprocess
import sys
import time
import unittest

GAME = None
ASSETS = None
SIGNAL_BEFORE_SDL = None


def handler_installed(pid, signum):
    """Whether the process catches the signal (its SigCgt mask)."""
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("SigCgt:"):
                    return bool(int(line.split()[1], 16) & (1 << (signum - 1)))
    except FileNotFoundError:
        pass
    return False


class QuitSignals(unittest.TestCase):
    def start(self, env=None):
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", **(env or {}))
        return subprocess.Popen([GAME], cwd=ASSETS, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def finish(self, game):
        try:
            _, err = game.communicate(timeout=60)
        except subprocess.TimeoutExpired:
            game.kill()
            _, err = game.communicate()
        return game.returncode, err.decode(errors="replace")

    def run_and_signal(self, signum, delay_ms):
        game = self.start()
        deadline = time.monotonic() + 10
        while not handler_installed(game.pid, signum) and game.poll() is None and time.monotonic() < deadline:
            pass
        time.sleep(delay_ms / 1000)
        game.send_signal(signum)
        return self.finish(game)

    def test_clean_exit_from_the_first_moment(self):
        # From the moment main has caught the signal: before SDL starts,
        # while it starts, while the images load, and in flight.
        for signum in (signal.SIGTERM, signal.SIGINT):
            for delay_ms in (0, 1, 3, 10, 30, 1500):
                with self.subTest(signal=signal.Signals(signum).name, delay_ms=delay_ms):
                    status, err = self.run_and_signal(signum, delay_ms)
                    self.assertEqual(status, 0, err)
                    self.assertEqual(err, "")


    def test_signal_just_before_sdl_starts(self):
        # No handler of SDL's exists yet: ours must take it and hand it on.
        for signum in (signal.SIGTERM, signal.SIGINT):
            with self.subTest(signal=signal.Signals(signum).name):
                env = {
                    "LD_PRELOAD": SIGNAL_BEFORE_SDL,
                    "SIGNAL_BEFORE_SDL": str(int(signum)),
                    # The sanitizer runtime wants to come first; the preloaded
                    # library is plain.
                    "ASAN_OPTIONS": "verify_asan_link_order=0",
                }
                status, err = self.finish(self.start(env))
                self.assertEqual(status, 0, err)
                self.assertEqual(err, "")


if __name__ == "__main__":
    GAME, ASSETS, SIGNAL_BEFORE_SDL = (os.path.abspath(a) for a in sys.argv[1:4])
    if not os.path.isfile(SIGNAL_BEFORE_SDL):
        sys.exit("no such library: " + SIGNAL_BEFORE_SDL)
    unittest.main(argv=sys.argv[:1])
