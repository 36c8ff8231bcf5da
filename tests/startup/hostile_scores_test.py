"""flightsim --scores and --ghost best against hostile score tables in the
data folder: a FIFO, a link to /dev/zero, a 100 MB file, a folder that
cannot be written, a folder path at the length limit. Each run ends on its
own with the right status and at most one warning line, in bounded memory;
none waits for a writer or reads without end.

Usage: hostile_scores_test.py FLIGHTSIM_BINARY
"""
import fcntl
import os
import pwd
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

GAME = None
# A run that neither hangs nor reads without end is over in well under this.
HANG_SECONDS = 20
# The game's own size is some tens of megabytes (more under the sanitizers);
# reading a hostile table whole took hundreds, and /dev/zero without end.
MAX_RSS_KB = 300 * 1024
TABLE = "# flightsim best landings 1\nshort-final\t80\t2026-12-14T16:50:02Z\tshort-final-1.flight\n"


def nobody():
    """Runs the child as `nobody` when the tests run as root, which writes any folder."""
    if os.geteuid() != 0:
        return None
    user = pwd.getpwnam("nobody")

    def drop():
        os.setgid(user.pw_gid)
        os.setuid(user.pw_uid)
    return drop


class HostileScores(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="flightsim-hostile-scores-")
        os.chmod(self.dir, 0o755)
        self.folder = os.path.join(self.dir, "flightsim")
        os.makedirs(os.path.join(self.folder, "recordings"))
        self.table = os.path.join(self.folder, "scores.txt")

    def tearDown(self):
        for root, dirs, _ in os.walk(self.dir):
            for d in dirs:
                os.chmod(os.path.join(root, d), 0o755)
        shutil.rmtree(self.dir)

    def run_game(self, args, data_home=None, preexec=None):
        env = dict(os.environ, XDG_DATA_HOME=data_home or self.dir, SDL_VIDEODRIVER="dummy")
        try:
            done = subprocess.run([GAME, *args], env=env, capture_output=True, timeout=HANG_SECONDS,
                                  preexec_fn=preexec)
        except subprocess.TimeoutExpired:
            self.fail(f"flightsim {' '.join(args)} still running after {HANG_SECONDS} s")
        self.assertLess(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, MAX_RSS_KB, "memory bound")
        return done.returncode, done.stdout.decode(), done.stderr.decode()

    def test_a_table_that_is_not_a_regular_file_or_too_large_is_set_aside(self):
        def fifo():
            os.mkfifo(self.table)

        def zero():
            os.symlink("/dev/zero", self.table)

        def huge():
            with open(self.table, "wb") as out:
                out.truncate(100 << 20)

        cases = [(fifo, "it is not a regular file"), (zero, "it is not a regular file"),
                 (huge, "larger than 65536 bytes")]
        for plant, problem in cases:
            for args, status in ((["--scores"], 0), (["--challenge", "short-final", "--ghost", "best"], 2)):
                with self.subTest(problem=problem, args=args):
                    for name in os.listdir(self.folder):
                        if name.startswith("scores.txt"):
                            os.remove(os.path.join(self.folder, name))
                    plant()
                    code, out, err = self.run_game(args)
                    lines = err.splitlines()
                    self.assertEqual(code, status, err)
                    self.assertIn(f"({problem}); kept as", lines[0])
                    if status == 0:
                        self.assertEqual(len(lines), 1, err)
                        self.assertIn("short-final:\n  no landing kept yet", out)
                    else:
                        self.assertEqual(lines[1:], ["flightsim: --ghost best: no landing of the challenge "
                                                     "short-final is kept yet"])
                    self.assertTrue(os.path.lexists(self.table + ".bad"), "set aside, not deleted")

    def test_a_ghost_that_is_not_a_regular_file_is_refused_at_once(self):
        with open(self.table, "w") as out:
            out.write(TABLE)
        ghost = os.path.join(self.folder, "recordings", "short-final-1.flight")
        fifo = os.path.join(self.dir, "ghost-fifo")
        os.mkfifo(fifo)
        for plant, args in ((lambda: os.mkfifo(ghost), ["--ghost", "best"]),
                            (lambda: os.symlink("/dev/zero", ghost), ["--ghost", "best"]),
                            (lambda: None, ["--ghost", fifo])):
            with self.subTest(args=args):
                if os.path.lexists(ghost):
                    os.remove(ghost)
                plant()
                code, out, err = self.run_game(["--challenge", "short-final", *args])
                shown = ghost if args[1] == "best" else fifo
                self.assertEqual((code, err), (2, f'flightsim: cannot read the flight script "{shown}": '
                                                  "it is not a regular file\n"))

    def test_a_lock_held_by_another_is_waited_for_a_while_or_until_a_signal(self):
        with open(self.table, "w") as out:
            out.write(TABLE)
        lock = open(os.path.join(self.folder, ".lock"), "w")
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            env = dict(os.environ, XDG_DATA_HOME=self.dir)
            # Given up on with one line once the wait is over.
            code, out, err = self.run_game(["--scores"])
            self.assertEqual((code, out), (1, ""))
            self.assertEqual(err, f'flightsim: cannot lock the scores folder "{self.folder}": another game holds it\n')
            # A quit signal ends the wait at once.
            game = subprocess.Popen([GAME, "--scores"], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            time.sleep(0.5)
            game.send_signal(signal.SIGTERM)
            sent = time.monotonic()
            _, err = game.communicate(timeout=HANG_SECONDS)
            ended = time.monotonic() - sent
            self.assertEqual(game.returncode, 1, err)
            self.assertIn(b"another game holds it, and a signal came", err)
            # Well short of the 5 s the wait would last without it (some 20 ms here).
            self.assertLess(ended, 2.5, "the signal ends the wait")
        finally:
            lock.close()
        # Let go: read at once.
        code, out, err = self.run_game(["--scores", "short-final"])
        self.assertEqual((code, err), (0, ""))

    def test_a_folder_that_cannot_be_written_is_still_read(self):
        with open(self.table, "w") as out:
            out.write(TABLE)
        os.chmod(self.table, 0o644)
        os.chmod(self.folder, 0o555)
        code, out, err = self.run_game(["--scores", "short-final"], preexec=nobody())
        self.assertEqual((code, err), (0, ""))
        self.assertIn("short-final:\n   1.  80", out)

    def test_a_bad_table_at_the_path_length_limit_is_left_where_it_is(self):
        # XDG_DATA_HOME/flightsim is 4081 characters: scores.txt fits, scores.txt.bad does not.
        home = self.dir
        while len(home) < 4081 - len("/flightsim"):
            home += "/" + "d" * min(200, 4081 - len("/flightsim") - len(home) - 1)
        folder = home + "/flightsim"
        self.assertEqual(len(folder), 4081)
        os.makedirs(folder)
        with open(folder + "/scores.txt", "w") as out:
            out.write("not a table\n")
        code, out, err = self.run_game(["--scores"], data_home=home)
        self.assertEqual(code, 0, err)
        self.assertEqual(len(err.splitlines()), 1, err)
        self.assertIn("nor set aside (File name too long); landings are not kept", err)
        self.assertTrue(os.path.exists(folder + "/scores.txt"))


if __name__ == "__main__":
    GAME = sys.argv.pop(1)
    unittest.main()
