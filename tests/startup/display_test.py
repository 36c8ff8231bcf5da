"""The game on a display of its own, a 1280 x 1024 Xvfb: the window is half
the width by two thirds of the height with the fraction dropped, 640 x 682.

An X server with as many clients as it takes refuses new ones ("Maximum
number of clients reached"): the game's window then cannot open. The game
tries once more after a pause, so a server that frees a place meanwhile
gets the game started; one that stays full gets one line saying "no
display" with SDL's reason, and status 1.

Usage: display_test.py FLIGHTSIM_BINARY ASSETS_DIR
"""
import os
import signal
import socket
import subprocess
import sys
import time
import unittest

GAME = None
ASSETS = None


class Display(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.xvfb = None
        for n in range(150, 200):
            if os.path.exists("/tmp/.X%d-lock" % n) or os.path.exists("/tmp/.X11-unix/X%d" % n):
                continue
            cls.xvfb = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            cls.display = n
            for _ in range(100):
                if os.path.exists("/tmp/.X11-unix/X%d" % n):
                    return
                time.sleep(0.05)
            break
        raise unittest.SkipTest("no Xvfb could start")

    @classmethod
    def tearDownClass(cls):
        if cls.xvfb:
            cls.xvfb.terminate()
            cls.xvfb.wait()

    def fill_server(self):
        """Takes every client place the server has (it refuses beyond them)."""
        places = []
        for _ in range(600):
            s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            s.connect("/tmp/.X11-unix/X%d" % self.display)
            places.append(s)
        time.sleep(0.5)
        return places

    def start_game(self):
        env = dict(os.environ, DISPLAY=":%d" % self.display)
        env.pop("SDL_VIDEODRIVER", None)
        return subprocess.Popen([GAME], cwd=ASSETS, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def test_window_size_fraction_dropped(self):
        game = self.start_game()
        try:
            found = subprocess.run(["timeout", "15", "xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                    str(game.pid), "--name", "2D Flight simulator"],
                                   env=dict(os.environ, DISPLAY=":%d" % self.display), capture_output=True, text=True)
            window = found.stdout.split()[-1]
            geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                                      env=dict(os.environ, DISPLAY=":%d" % self.display), capture_output=True, text=True)
        finally:
            game.send_signal(signal.SIGTERM)
            _, err = game.communicate(timeout=60)
        self.assertIn("WIDTH=640\n", geometry.stdout)
        self.assertIn("HEIGHT=682\n", geometry.stdout)
        self.assertEqual(game.returncode, 0, err)

    def test_full_server_says_no_display_with_the_reason(self):
        places = self.fill_server()
        try:
            game = self.start_game()
            _, err = game.communicate(timeout=60)
        finally:
            for s in places:
                s.close()
        self.assertEqual(game.returncode, 1, err)
        ours = [line for line in err.splitlines() if line.startswith("flightsim:")]
        self.assertEqual(len(ours), 1, err)
        self.assertIn("no display", ours[0])
        self.assertIn("x11 not available", ours[0])

    def test_place_freed_before_the_second_try(self):
        places = self.fill_server()
        game = self.start_game()
        time.sleep(0.2)
        for s in places:
            s.close()
        time.sleep(3)
        still_running = game.poll() is None
        game.send_signal(signal.SIGTERM)
        _, err = game.communicate(timeout=60)
        self.assertTrue(still_running, err)
        self.assertEqual(game.returncode, 0, err)


if __name__ == "__main__":
    GAME, ASSETS = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1])
