"""flightsim-replay --video: the video's frames are the --png pictures of the
frames on screen at its 60 frames a second, its sound is --wav's, --from and
--to cut it; hostile file names are only names; a missing or failing ffmpeg,
a missing script or a target that cannot be written is one line, a non-zero
status and no file at the target.

Usage: replay_video_test.py REPLAY_BINARY EXAMPLES_DIR
"""
import math
import os
import stat
import subprocess
import sys
import tempfile
import unittest

REPLAY = EXAMPLES = None
FPS = 60
RATE = 48000
W, H = 160, 120
# A flight of changing frame times: 17 ms, then slower and faster frames,
# and the nose held up until the tail strikes.
FLIGHT = "seed 5\n40 up\ndt 40\n20 up\ndt 5\n30 -\ndt 17\n300 left\n"


def replay(args, cwd=None, env=None):
    return subprocess.run([REPLAY] + args, capture_output=True, timeout=300, cwd=cwd, env=env)


def ffmpeg_out(args):
    return subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error"] + args + ["-"], capture_output=True,
                          check=True, timeout=300).stdout


def video_frames(path):
    data = ffmpeg_out(["-i", path, "-map", "0:v", "-f", "rawvideo", "-pix_fmt", "rgb24"])
    size = 3 * W * H
    return [data[i:i + size] for i in range(0, len(data), size)]


def png_pixels(folder):
    """The pictures of --png in frame order, as frame number -> RGB bytes."""
    names = sorted(n for n in os.listdir(folder) if n.endswith(".png"))
    data = ffmpeg_out(["-i", os.path.join(folder, "frame-%06d.png"), "-f", "rawvideo", "-pix_fmt", "rgb24"])
    size = 3 * W * H
    return {int(n[6:12]): data[i * size:(i + 1) * size] for i, n in enumerate(names)}


def sound_of(path):
    return ffmpeg_out(["-i", path, "-map", "0:a", "-f", "s16le", "-ac", "2", "-ar", str(RATE)])


def frame_ends_ms(csv):
    """The end time of each frame, from the rows' dt, in ms (frame n at index n-1)."""
    ends, t = [], 0
    for row in csv.decode().splitlines()[1:]:
        t += round(float(row.split(",")[1]) * 1000)
        ends.append(t)
    return ends


def shown_at(ends, start_ms, ms):
    """The game's frame on screen at `ms` (video time) of a video starting at `start_ms`: frame n is on
    screen from the end of frame n-1 to its own end; past the last, the last."""
    t = start_ms + ms
    for n, end in enumerate(ends, 1):
        if end > t:
            return n
    return len(ends)


def psnr(a, b):
    se = sum((x - y) ** 2 for x, y in zip(a, b))
    return math.inf if se == 0 else 10 * math.log10(255 ** 2 * len(a) / se)


class Video(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.dir = cls.tmp.name
        cls.script = os.path.join(cls.dir, "flight.fs")
        with open(cls.script, "w") as f:
            f.write(FLIGHT)
        pictures = os.path.join(cls.dir, "png")
        wav = os.path.join(cls.dir, "sound.wav")
        plain = replay(["--png", pictures, "--wav", wav, "--size", "%dx%d" % (W, H), cls.script])
        assert plain.returncode == 0, plain.stderr
        cls.csv = plain.stdout
        cls.ends = frame_ends_ms(plain.stdout)
        cls.pngs = png_pixels(pictures)
        with open(wav, "rb") as f:
            cls.wav = f.read()[44:]

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def lossless(self, name, extra=()):
        path = os.path.join(self.dir, name)
        result = replay(["--video", path, "--lossless", "--size", "%dx%d" % (W, H), *extra, self.script])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, self.csv, "the rows are the same with --video")
        return path

    def test_lossless_video_is_the_pictures_and_the_sound_of_the_flight(self):
        path = self.lossless("whole.mp4")
        frames = video_frames(path)
        sound = sound_of(path)
        # The sound is --wav's, sample for sample, ring-out and all.
        self.assertEqual(len(sound), len(self.wav))
        self.assertTrue(sound == self.wav, "the video's sound differs from --wav's")
        # One frame every 1/60 s for as long as the sound lasts.
        self.assertEqual(len(frames), math.ceil(len(self.wav) // 4 * FPS / RATE))
        wrong = [j for j, frame in enumerate(frames) if frame != self.pngs[shown_at(self.ends, 0, j * 1000 / FPS)]]
        self.assertEqual(wrong, [], "video frames that are not the picture of the frame on screen")
        # The 40 ms frames each fill two or three of the video's, the 5 ms ones
        # mostly none: the test above saw both.
        shown = [shown_at(self.ends, 0, j * 1000 / FPS) for j in range(len(frames))]
        self.assertGreater(len(shown), len(set(shown)) + 20)
        self.assertLess(len(set(shown)), len(self.ends))

    def test_from_and_to_cut_the_pictures_and_the_sound(self):
        cases = [
            # from, to (s): the frames starting at from or after it and before to
            ("1.1", "2.2"),
            ("0.9", None),
            ("0", "0.05"),
        ]
        starts = [0] + self.ends[:-1]
        for start, stop in cases:
            with self.subTest(start=start, stop=stop):
                extra = ["--from", start] + (["--to", stop] if stop else [])
                path = self.lossless("cut-%s-%s.mp4" % (start, stop), extra)
                frames, sound = video_frames(path), sound_of(path)
                first = next(n for n, s in enumerate(starts, 1) if s >= float(start) * 1000)
                t0 = starts[first - 1]
                self.assertEqual(frames[0], self.pngs[first])
                if stop:
                    last = max(n for n, s in enumerate(starts, 1) if s < float(stop) * 1000)
                    t1 = self.ends[last - 1]
                    # Exactly the frames' sound, no ring-out.
                    self.assertTrue(sound == self.wav[t0 * 48 * 4:t1 * 48 * 4], "the cut's sound is not --wav's")
                    self.assertEqual(len(frames), math.ceil((t1 - t0) * FPS / 1000))
                    self.assertEqual(frames[-1], self.pngs[last])
                else:
                    self.assertTrue(sound == self.wav[t0 * 48 * 4:], "the cut's sound is not --wav's to its end")
                wrong = [j for j, f in enumerate(frames) if f != self.pngs[shown_at(self.ends, t0, j * 1000 / FPS)]]
                self.assertEqual(wrong, [])

    def test_a_resized_window_is_fitted_keeping_its_shape(self):
        # Frames 1-10 at the video's size, 11-30 at half of it, then as wide but a
        # half as high: twice as large, then the same size between black bars.
        script = os.path.join(self.dir, "resized.fs")
        with open(script, "w") as f:
            f.write("seed 2\n10 up\nresize %d %d\n20 up\nresize %d %d\n20 up\n" % (W // 2, H // 2, W, H // 2))
        pictures = os.path.join(self.dir, "resized")
        path = os.path.join(self.dir, "resized.mp4")
        for args in (["--png", pictures], ["--video", path, "--lossless"]):
            result = replay(args + ["--size", "%dx%d" % (W, H), script])
            self.assertEqual(result.returncode, 0, result.stderr)
        frames = video_frames(path)

        def picture(n):
            return ffmpeg_out(["-i", os.path.join(pictures, "frame-%06d.png" % n), "-f", "rawvideo",
                               "-pix_fmt", "rgb24"])

        # Video frame 12 (200 ms) shows game frame 12, frame 35 (583 ms) game frame 35.
        small, wide = picture(12), picture(35)
        doubled = b"".join(
            b"".join(small[3 * ((y // 2) * (W // 2) + x // 2):][:3] for x in range(W)) for y in range(H))
        self.assertTrue(frames[12] == doubled, "the half-size frame is not drawn twice as large")
        bar = bytes(3 * W * (H // 4))
        self.assertTrue(frames[35] == bar + wide + bar, "the wide frame is not between black bars")

    def test_the_usual_video_is_h264_and_aac_within_the_codecs_loss(self):
        path = os.path.join(self.dir, "usual.mp4")
        result = replay(["--video", path, "--size", "%dx%d" % (W, H), self.script])
        self.assertEqual(result.returncode, 0, result.stderr)
        streams = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "stream=codec_name,pix_fmt,r_frame_rate",
                                  "-of", "csv=p=0", path], capture_output=True, text=True, check=True).stdout.split()
        self.assertEqual(sorted(streams), sorted(["h264,yuv420p,60/1", "aac,0/0"]), streams)
        # Against the pictures of the frames on screen, in the video's colours
        # (full-resolution brightness, colour at half resolution each way).
        frames = video_frames(path)
        expected = os.path.join(self.dir, "expected.rgb")
        with open(expected, "wb") as f:
            for j in range(len(frames)):
                f.write(self.pngs[shown_at(self.ends, 0, j * 1000 / FPS)])
        measured = subprocess.run(
            ["ffmpeg", "-nostdin", "-f", "rawvideo", "-pix_fmt", "rgb24", "-video_size", "%dx%d" % (W, H),
             "-framerate", str(FPS), "-i", expected, "-i", path, "-lavfi", "[0:v]format=yuv420p[a];[a][1:v]psnr",
             "-f", "null", "-"], capture_output=True, text=True, check=True).stderr
        self.assertGreater(float(measured.split("average:")[1].split()[0]), 40, measured[-300:])
        # The sound lasts --wav's, give or take the codec's last block.
        self.assertLess(abs(len(sound_of(path)) - len(self.wav)) // 4, 2048)

    def test_hostile_names_are_only_names(self):
        names = ["-y.mp4", "-i", "file:x.mp4", "a:b.mp4", "pipe:1", "concat:a.mp4|b.mp4", "$(touch PWNED).mp4",
                 "new\nline.mp4", "; touch PWNED", "space d.mp4", "x" * 200 + ".mp4"]
        for name in names:
            with self.subTest(name=name):
                folder = tempfile.mkdtemp(dir=self.dir)
                result = replay(["--video", name, "--size", "32x24", os.path.join(EXAMPLES, "tail-strike.flight")],
                                cwd=folder)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(os.listdir(folder), [name])
                self.assertGreater(os.path.getsize(os.path.join(folder, name)), 1000)

    def failing_ffmpeg(self, folder, body):
        bin_dir = os.path.join(folder, "bin")
        os.makedirs(bin_dir)
        fake = os.path.join(bin_dir, "ffmpeg")
        with open(fake, "w") as f:
            f.write("#!/bin/sh\n" + body)
        os.chmod(fake, stat.S_IRWXU)
        return dict(os.environ, PATH=bin_dir)

    def test_failures_are_one_line_and_leave_no_file(self):
        tail = os.path.join(EXAMPLES, "tail-strike.flight")
        folder = tempfile.mkdtemp(dir=self.dir)
        empty = os.path.join(folder, "empty")
        os.mkdir(empty)
        os.mkdir(os.path.join(folder, "a-folder.mp4"))
        cases = [
            # what, arguments, environment, status, said
            ("missing script", [os.path.join(folder, "none.flight")], None, 2, "none.flight"),
            ("missing folder", ["--video", os.path.join(folder, "gone", "v.mp4"), tail], None, 1, "No such file"),
            ("target is a folder", ["--video", os.path.join(folder, "a-folder.mp4"), tail], None, 1, "not a regular"),
            ("no ffmpeg", [tail], dict(os.environ, PATH=empty), 1, "ffmpeg is not installed"),
            ("ffmpeg fails at once", [tail], self.failing_ffmpeg(os.path.join(folder, "a"),
                                                                  "echo 'Unknown encoder libx264' >&2\nexit 1\n"),
             1, "Unknown encoder libx264"),
            ("ffmpeg takes the data and fails", [tail], self.failing_ffmpeg(
                os.path.join(folder, "b"), "cat <&3 >/dev/null & cat <&4 >/dev/null; wait\necho 'disk on fire' >&2\nexit 3\n"),
             1, "disk on fire"),
            ("ffmpeg killed", [tail], self.failing_ffmpeg(os.path.join(folder, "c"), "kill -9 $$\n"), 1, "signal"),
            ("from after the end", ["--from", "100", tail], None, 1, "no frame"),
        ]
        target = os.path.join(folder, "v.mp4")
        for what, args, env, status, said in cases:
            with self.subTest(what=what):
                if "--video" not in args:
                    args = ["--video", target] + args
                result = replay(["--size", "32x24"] + args, env=env)
                lines = result.stderr.decode().strip().splitlines()
                self.assertEqual(result.returncode, status, lines)
                self.assertIn(said, lines[0])
                if status == 1:
                    self.assertEqual(len(lines), 1, lines)
                self.assertFalse(os.path.exists(target))
                left = [n for n in os.listdir(folder) if n.startswith(".")]
                self.assertEqual(left, [], "a temporary file was left")

    def test_bad_options_are_usage_errors(self):
        cases = [
            (["--from", "1", "SCRIPT"], "--from"),
            (["--to", "1", "SCRIPT"], "--to"),
            (["--lossless", "SCRIPT"], "--lossless"),
            (["--video", "v.mp4", "--from", "-1", "SCRIPT"], "--from"),
            (["--video", "v.mp4", "--from", "ten", "SCRIPT"], "--from"),
            (["--video", "v.mp4", "--from", "2", "--to", "2", "SCRIPT"], "--to"),
            (["--video", "", "SCRIPT"], "--video"),
        ]
        for args, named in cases:
            with self.subTest(args=args):
                result = replay([self.script if a == "SCRIPT" else a for a in args], cwd=self.dir)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(named, result.stderr.decode().splitlines()[0])
                self.assertFalse(os.path.exists(os.path.join(self.dir, "v.mp4")))


if __name__ == "__main__":
    REPLAY, EXAMPLES = os.path.abspath(sys.argv.pop(1)), os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
