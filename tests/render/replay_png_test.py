"""The replay tool's pictures: --png writes frame-NNNNNN.png for every N-th
frame and for the last one; bad options and folders that cannot take files
stop it with status 2 and a message saying what is wrong.

Usage: replay_png_test.py REPLAY_BINARY
"""
import os
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "window"))
from shot import load  # noqa: E402  (pixels through ImageMagick)

REPLAY = None
GLIDE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "challenge-glide.flight")
GREY = (92, 94, 93)   # the flight indicators panel's fill
PANEL_ALPHA = 150
PANEL_HEIGHT = 30 + 25 * 13


def run(args, script_text):
    with tempfile.NamedTemporaryFile("w", suffix=".fs", delete=False) as f:
        f.write(script_text)
        script = f.name
    try:
        args = [script if a == "SCRIPT" else a for a in args]
        return subprocess.run([REPLAY] + args, capture_output=True, text=True, timeout=120)
    finally:
        os.unlink(script)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(33)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path + " is not a PNG"
    assert head[12:16] == b"IHDR"
    return struct.unpack(">II", head[16:24])


class PngFrames(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def pictures(self, folder):
        return sorted(n for n in os.listdir(folder) if not n.startswith("."))

    def test_every_nth_frame_and_the_last(self):
        cases = [
            # every, script, expected frames
            (50, "120 -\n", [50, 100, 120]),
            (60, "120 up\n", [60, 120]),  # the last is a multiple: written once
            (1, "3 -\n", [1, 2, 3]),
            (1000, "5 -\n", [5]),
        ]
        for every, script, frames in cases:
            with self.subTest(every=every, script=script):
                out = os.path.join(self.dir, "every-%d-%d" % (every, frames[-1]))
                result = run(["--png", out, "--every", str(every), "SCRIPT"], script)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(self.pictures(out), ["frame-%06d.png" % n for n in frames])
                self.assertEqual(len(result.stdout.splitlines()), 1 + frames[-1])
                for name in self.pictures(out):
                    self.assertEqual(png_size(os.path.join(out, name)), (960, 720))

    def test_game_end_is_pictured_at_the_size_asked_for(self):
        out = os.path.join(self.dir, "made", "on", "demand")
        # Holding the nose up at a standstill strikes the tail in frame 188.
        result = run(["--size", "640x480", "--every", "100", "--png", out, "SCRIPT"], "300 left\n")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(result.stdout.splitlines()[-1].endswith(",crashed"))
        self.assertEqual(self.pictures(out), ["frame-000100.png", "frame-000188.png"])
        self.assertEqual(png_size(os.path.join(out, "frame-000188.png")), (640, 480))

    def test_window_and_resize_statements_size_the_pictures(self):
        flight = "3 up\nresize 800 600\n2 up\nresize 100 50\nresize 320 200\n1 up\n"
        cases = [
            # command line, script's start-up line, sizes of frames 1 to 6
            ([], "", [(960, 720)] * 3 + [(800, 600)] * 2 + [(320, 200)]),
            ([], "window 640 480\n", [(640, 480)] * 3 + [(800, 600)] * 2 + [(320, 200)]),
            (["--size", "500x400"], "window 640 480\n", [(500, 400)] * 3 + [(800, 600)] * 2 + [(320, 200)]),
        ]
        plain = run(["SCRIPT"], "3 up\n2 up\n1 up\n")
        for extra, start, sizes in cases:
            with self.subTest(extra=extra, start=start):
                out = os.path.join(self.dir, "sizes-%d-%d" % (len(extra), len(start)))
                result = run(["--png", out] + extra + ["SCRIPT"], start + flight)
                self.assertEqual(result.returncode, 0, result.stderr)
                got = [png_size(os.path.join(out, name)) for name in self.pictures(out)]
                self.assertEqual(got, sizes)
                # The window never changes the rows.
                self.assertEqual(result.stdout, plain.stdout)

    def test_the_ending_frame_is_pictured_as_its_end_screen_showed_it(self):
        # A crash at a standstill: frames 187 and 188 show the same scene, the
        # aircraft and the end texts aside. 187 has the panels; the end screen of
        # 188 is drawn over the scene alone, before the panels come.
        out = os.path.join(self.dir, "end")
        result = run(["--png", out, "--every", "187", "SCRIPT"], "seed 1\n300 left\n")
        self.assertEqual(result.returncode, 0, result.stderr)
        w, h, before = load(os.path.join(out, "frame-000187.png"))
        _, _, end = load(os.path.join(out, "frame-000188.png"))

        def pixel(data, x, y):
            i = 3 * (y * w + x)
            return data[i], data[i + 1], data[i + 2]

        # Under the left panel, 187 is the end picture with the grey blended over it.
        shown = matched = 0
        for y in range(0, PANEL_HEIGHT, 3):
            for x in range(0, 150, 3):
                under = pixel(end, x, y)
                panel = pixel(before, x, y)
                expected = [(g * PANEL_ALPHA + u * (255 - PANEL_ALPHA)) // 255 for g, u in zip(GREY, under)]
                shown += 1
                matched += all(abs(p - e) <= 2 for p, e in zip(panel, expected))
        self.assertGreater(matched / shown, 0.8, "the end picture has the panel (or 187 has none)")

        # The title stands in the end picture, centred, its top at the middle.
        white = sum(1 for y in range(h // 2, h // 2 + 80) for x in range(w // 2 - 200, w // 2 + 200)
                    if min(pixel(end, x, y)) >= 250)
        self.assertGreater(white, 1000, "no \"Game Over\" in the end picture")

    def test_assist_draws_its_aids_and_leaves_the_flight(self):
        # Rolling down the first runway: the assist panel at the right and
        # the first runway's glide-path lights ahead show; the rows do not change.
        script = "seed 3\n120 up\n"
        plain_dir = os.path.join(self.dir, "plain")
        assist_dir = os.path.join(self.dir, "assist")
        plain = run(["--png", plain_dir, "--every", "120", "SCRIPT"], script)
        assisted = run(["--png", assist_dir, "--every", "120", "--assist", "SCRIPT"], script)
        self.assertEqual(plain.returncode, 0, plain.stderr)
        self.assertEqual(assisted.returncode, 0, assisted.stderr)
        self.assertEqual(plain.stdout, assisted.stdout)
        w, h, a = load(os.path.join(plain_dir, "frame-000120.png"))
        _, _, b = load(os.path.join(assist_dir, "frame-000120.png"))
        differ = [(i // 3 % w, i // 3 // w) for i in range(0, 3 * w * h, 3) if a[i:i + 3] != b[i:i + 3]]
        self.assertGreater(len(differ), 5000)
        # Nothing changes on the instruments' side, left of the aircraft.
        self.assertFalse([p for p in differ if p[0] < 230], differ[:5])

    def test_a_glide_resized_high_up_lands_with_the_runway_on_screen(self):
        # The glide challenge's landing, its window resized on the way down
        # from 2500 m (in the frame it passes 2300 m): in the last frame before
        # its end screen the runway's grey band, wider than any window, lies
        # across the bottom rows, as in a flight never resized. The resize
        # never changes the rows.
        with open(GLIDE) as f:
            lines = f.read().splitlines()
        plain = run(["SCRIPT"], "\n".join(lines) + "\n")
        rows = [r.split(",") for r in plain.stdout.splitlines()[1:]]
        at = next(int(r[0]) for r in rows if float(r[9]) < 2300)
        cases = [((960, 720), (1280, 960)), ((960, 720), (640, 480)), ((1920, 1080), (960, 720))]
        for start, size in cases:
            with self.subTest(start=start, size=size):
                script, frames = [], 0
                for line in lines:
                    words = line.split("#")[0].split()
                    if words and words[0] == "start":
                        script += [line, "window %d %d" % start]
                        continue
                    if words and words[0].isdigit():
                        count = int(words[0])
                        if frames < at <= frames + count:
                            # The resize reaches the game with frame `at`.
                            if at - frames - 1:
                                script.append(" ".join([str(at - frames - 1)] + words[1:]))
                            script.append("resize %d %d" % size)
                            line = " ".join([str(frames + count - at + 1)] + words[1:])
                        frames += count
                    script.append(line)
                out = os.path.join(self.dir, "glide-%dx%d" % size)
                # The last frame flown before the end screen (whose report
                # covers the bottom rows of a small window), and the last.
                result = run(["--png", out, "--every", str(len(rows) - 1), "SCRIPT"], "\n".join(script) + "\n")
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout, plain.stdout)
                self.assertTrue(result.stdout.splitlines()[-1].endswith(",success"))
                last = self.pictures(out)[-2]
                w, h, px = load(os.path.join(out, last))
                self.assertEqual((w, h), size)
                # The runway's grey across the bottom rows.
                runway = sum(1 for y in range(h - 8, h) for x in range(w)
                             if all(abs(p - g) <= 2 for p, g in zip(px[3 * (y * w + x):3 * (y * w + x) + 3], GREY)))
                self.assertGreater(runway, 8 * w // 2, "no runway in the last frame's bottom rows")

    def test_bad_options_stop_with_status_2_and_say_why(self):
        out = os.path.join(self.dir, "pictures")
        cases = [
            (["--png", out, "--every", "0", "SCRIPT"], "--every"),
            (["--png", out, "--every", "ten", "SCRIPT"], "--every"),
            (["--png", out, "--every", "-3", "SCRIPT"], "--every"),
            (["--every", "5", "SCRIPT"], "--png"),
            (["--png", out, "--size", "640", "SCRIPT"], "--size"),
            (["--png", out, "--size", "0x480", "SCRIPT"], "--size"),
            (["--png", out, "--size", "640x", "SCRIPT"], "--size"),
            (["--png", out, "--frames", "3", "SCRIPT"], "--frames"),
            (["--png", out, "SCRIPT", "SCRIPT"], "one flight script"),
            (["--png", out], "script"),
            (["--png"], "--png"),
            (["--assist", "SCRIPT"], "--png"),
        ]
        for args, named in cases:
            with self.subTest(args=args):
                result = run(args, "5 -\n")
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(named, result.stderr)
                self.assertEqual(result.stdout, "", "rows written despite a bad option")
                self.assertFalse(os.path.exists(out) and self.pictures(out))

    def test_folder_that_cannot_take_files(self):
        plain_file = os.path.join(self.dir, "a-file")
        with open(plain_file, "w") as f:
            f.write("not a folder\n")
        for folder in [plain_file, os.path.join(plain_file, "below")]:
            with self.subTest(folder=folder):
                result = run(["--png", folder, "SCRIPT"], "5 -\n")
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(folder, result.stderr)
                self.assertIn("cannot write", result.stderr)
                self.assertEqual(result.stdout, "")


if __name__ == "__main__":
    REPLAY = sys.argv.pop(1)
    unittest.main(verbosity=2)
