"""The replay tool's input and output at their limits: huge and endless
scripts in little memory, hostile bytes in error messages, writes that fail,
and its command line (--help, --version, bad options).

Usage: replay_io_test.py REPLAY_BINARY VERSION
"""
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

REPLAY = None
VERSION = None
CRASH_AT_188 = b"300 left\n"  # the tail strikes in frame 188 and the flight ends


def run(args, stdin=None, stdout=subprocess.PIPE, feed=None):
    """Runs the tool; gives (status, stdout, stderr, peak resident memory in MB).
    `feed` writes standard input from a thread, for inputs too big to hold."""
    process = subprocess.Popen([REPLAY] + args, stdin=subprocess.PIPE if feed else stdin,
                               stdout=stdout, stderr=subprocess.PIPE)
    writer = None
    if feed:
        def write():
            try:
                feed(process.stdin)
                process.stdin.close()
            except BrokenPipeError:
                pass
        writer = threading.Thread(target=write)
        writer.start()
    out = b""
    if stdout == subprocess.PIPE:
        out = process.stdout.read()
        process.stdout.close()
    err = process.stderr.read()
    process.stderr.close()
    _, status, usage = os.wait4(process.pid, 0)
    if writer:
        writer.join()
    process.returncode = os.waitstatus_to_exitcode(status)
    return process.returncode, out, err.decode("utf-8", "replace"), usage.ru_maxrss / 1024


class Temporary(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def script(self, content, name="script.flight"):
        path = os.path.join(self.dir, name)
        with open(path, "wb") as f:
            f.write(content)
        return path


class ScriptInput(Temporary):
    def test_huge_scripts_take_little_memory(self):
        _, _, _, small = run([self.script(CRASH_AT_188)])
        lines = b"1 -\n" * (1 << 20)

        def two_hundred_megabytes(pipe):
            pipe.write(CRASH_AT_188)
            for _ in range(50):
                pipe.write(lines)

        status, out, err, peak = run(["-"], feed=two_hundred_megabytes)
        self.assertEqual(status, 0, err)
        self.assertTrue(out.decode().splitlines()[-1].endswith(",crashed"))
        self.assertLess(peak, small + 20, "200 MB of identical lines")

        # Lines that never merge, in a file: it is read twice, never held.
        # (Written in pieces: a child's peak counts the test's own memory at the fork.)
        alternating = self.script(CRASH_AT_188, "alternating.flight")
        with open(alternating, "ab") as f:
            for _ in range(48):
                f.write(b"1 up\n1 -\n" * (1 << 16))
        status, out, err, peak = run([alternating])
        self.assertEqual(status, 0, err)
        self.assertEqual(len(out.splitlines()), 1 + 188)
        self.assertLess(peak, small + 20, "28 MB of alternating lines")

        # The same through a pipe: copied aside as it is checked, never held.
        def alternating_lines(pipe):
            with open(alternating, "rb") as f:
                shutil.copyfileobj(f, pipe)

        status, out, err, peak = run(["-"], feed=alternating_lines)
        self.assertEqual(status, 0, err)
        self.assertEqual(len(out.splitlines()), 1 + 188)
        self.assertLess(peak, small + 20, "28 MB of alternating lines through a pipe")

    def test_endless_line_stops_at_its_bound(self):
        status, out, err, peak = run(["/dev/zero"])
        self.assertEqual((status, out), (2, b""))
        self.assertEqual(err, "/dev/zero:1: line too long (over 4096 bytes)\n")

    def test_scripts_that_cannot_be_read(self):
        missing = os.path.join(self.dir, "missing.flight")
        folder_as_input = os.open(self.dir, os.O_RDONLY)
        try:
            cases = [
                ([missing], None, 'cannot open the flight script "%s": No such file or directory' % missing),
                ([self.dir], None, 'cannot open the flight script "%s": it is a folder' % self.dir),
                (["-"], folder_as_input, 'cannot read the flight script "-": Is a directory'),
            ]
            for args, stdin, message in cases:
                with self.subTest(args=args):
                    status, out, err, _ = run(args, stdin=stdin)
                    self.assertEqual((status, out), (2, b""))
                    self.assertEqual(err, "flightsim-replay: " + message + "\n")
        finally:
            os.close(folder_as_input)

    def test_error_at_the_end_of_a_long_script_writes_no_row(self):
        path = self.script(b"1 up\n" * 100000 + b"fly\n")
        status, out, err, _ = run([path])
        self.assertEqual((status, out), (2, b""))
        self.assertEqual(err, path + ":100001: unknown statement \"fly\"\n")

    def test_messages_show_script_bytes_escaped_and_short(self):
        cases = [
            (b"5 -\nbad\x1b]0;owned\x07\x1b[2J\n", ':2: unknown statement "bad\\x1b]0;owned\\x07\\x1b[2J"'),
            (b"5 up\x00down\n", ':1: unknown key "up\\x00down"'),
            (b"5 -\n\xef\xbb\xbfdt 5\n", ':2: unknown statement "\\u{FEFF}dt"'),
            (b"5 " + b"x" * 1000000 + b"\n", ":1: line too long (over 4096 bytes)"),
            (b"5 " + b"\xff" * 3000 + b"\n", ':1: unknown key "' + "\\xff" * 10 + '..."'),
        ]
        for content, message in cases:
            with self.subTest(message=message):
                path = self.script(content)
                status, out, err, _ = run([path])
                self.assertEqual((status, out), (2, b""))
                self.assertEqual(err, path + message + "\n")

    def test_byte_order_mark_at_the_start_is_accepted(self):
        plain = run([self.script(b"target 1200\n5 up\n")])
        marked = run([self.script(b"\xef\xbb\xbftarget 1200\n5 up\n", "marked.flight")])
        self.assertEqual(marked[0], 0, marked[2])
        self.assertEqual(marked[1], plain[1])


class Output(Temporary):
    def test_full_standard_output_is_an_error(self):
        with open("/dev/full", "wb") as full:
            status, _, err, _ = run([self.script(CRASH_AT_188)], stdout=full)
        self.assertEqual(status, 1)
        self.assertEqual(err, "flightsim-replay: cannot write to standard output: No space left on device\n")

    def test_picture_that_cannot_be_written_is_an_error(self):
        folder = os.path.join(self.dir, "pictures")
        os.makedirs(os.path.join(folder, "frame-000002.png"))  # a folder in the picture's place
        status, out, err, _ = run(["--png", folder, self.script(b"3 -\n")])
        self.assertEqual(status, 1)
        self.assertEqual(len(err.splitlines()), 1, err)
        self.assertTrue(err.startswith('flightsim-replay: cannot write the picture "%s/frame-000002.png": '
                                       % folder), err)
        self.assertEqual(sorted(os.listdir(folder)), ["frame-000001.png", "frame-000002.png"],
                         "a temporary picture was left behind")

    def test_relative_names_mean_the_folder_the_tool_was_started_in(self):
        # The tool moves to the images' folder to open them; the names it
        # was given still mean what they meant where it started.
        self.script(b"5 up\n", "ghost.flight")
        self.script(b"3 -\n", "flight.flight")
        process = subprocess.run([REPLAY, "--png", "pictures", "--ghost", "ghost.flight", "--wav", "sound.wav",
                                  "flight.flight"], cwd=self.dir, capture_output=True, text=True)
        self.assertEqual(process.returncode, 0, process.stderr)
        self.assertEqual(sorted(os.listdir(os.path.join(self.dir, "pictures"))),
                         ["frame-000001.png", "frame-000002.png", "frame-000003.png"])
        self.assertTrue(os.path.getsize(os.path.join(self.dir, "sound.wav")) > 44)


    def test_pictures_are_never_written_through_a_planted_link(self):
        folder = os.path.join(self.dir, "pictures")
        os.makedirs(folder)
        victim = os.path.join(self.dir, "victim")
        with open(victim, "w") as out:
            out.write("mine\n")
        # Where the tool once probed the folder and put its temporary pictures.
        for name in (".flightsim-replay-probe", ".frame-000001.png.part"):
            os.symlink(victim, os.path.join(folder, name))
        status, _, err, _ = run(["--png", folder, self.script(b"2 -\n")])
        self.assertEqual(status, 0, err)
        self.assertEqual(open(victim).read(), "mine\n")
        self.assertEqual(sorted(n for n in os.listdir(folder) if not os.path.islink(os.path.join(folder, n))),
                         ["frame-000001.png", "frame-000002.png"])


class CommandLine(Temporary):
    def test_help_and_version_need_no_display_and_exit_0(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY")}
        help_text = subprocess.run([REPLAY, "--help"], capture_output=True, text=True, env=env)
        self.assertEqual((help_text.returncode, help_text.stderr), (0, ""))
        self.assertTrue(help_text.stdout.startswith("usage: flightsim-replay "))
        for option in ("--summary", "--png DIR", "--every N", "--size WxH", "--help", "--version", "Exit status"):
            self.assertIn(option, help_text.stdout)
        version = subprocess.run([REPLAY, "--version"], capture_output=True, text=True, env=env)
        self.assertEqual((version.returncode, version.stderr), (0, ""))
        self.assertEqual(version.stdout, "flightsim-replay %s\n" % VERSION)

    def test_unknown_option_is_one_line_and_the_usage(self):
        for option in ("--frames", "-x", "--summary=yes", "--fly=\x1b[2J"):
            with self.subTest(option=option):
                status, out, err, _ = run([option, self.script(b"5 -\n")])
                self.assertEqual((status, out), (2, b""))
                lines = err.splitlines()
                self.assertTrue(lines[0].startswith("flightsim-replay: "), err)
                self.assertNotIn("\x1b", err)
                self.assertTrue(lines[1].startswith("usage: flightsim-replay "), err)


if __name__ == "__main__":
    REPLAY = sys.argv.pop(1)
    VERSION = sys.argv.pop(1)
    unittest.main(verbosity=2)
