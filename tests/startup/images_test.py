"""The seven images as a careless or hostile user might supply them, through
the start-up that the game and the replay tool share:

- a picture far larger than the game takes (16000 x 16000 declared in its
  header) is refused at once with one line naming the file and the limit,
  before anything of its size is allocated;
- every PNG colour type (grey, grey with alpha, palette with and without
  transparency, RGB, 16-bit) loads and draws;
- a file that is no image at all stops start-up with its name.

Usage: images_test.py REPLAY_BINARY ASSETS_DIR
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

REPLAY = None
ASSETS = None
FILES = ["pixel_parallax_15.png", "pixel_parallax_4.png", "cloud1.png", "airport.png", "crash.png",
         "plane_gear_down.png", "plane_gear_up.png"]
SCRIPT = "seed 1\n3 up\n"


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(w, h, bit_depth, colour_type, row, extra=b""):
    """A PNG of w x h pixels, every row the same bytes (unfiltered)."""
    header = struct.pack(">IIBBBBB", w, h, bit_depth, colour_type, 0, 0, 0)
    data = zlib.compress((b"\0" + row) * h, 1)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", data) + chunk(b"IEND", b"")


def huge_png():
    """A header declaring 16000 x 16000 RGBA pixels (a gigabyte decoded)
    with only a few bytes of picture data behind it."""
    header = struct.pack(">IIBBBBB", 16000, 16000, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\0" * 64)) + chunk(b"IEND", b"")


def gradient(w, step):
    return bytes((x * step) % 256 for x in range(w))


# Each colour type as (bit depth, colour type, row maker, extra chunks).
COLOUR_TYPES = {
    "grey": lambda w: (8, 0, gradient(w, 3), b""),
    "grey_1bit": lambda w: (1, 0, bytes(0b10110010 for _ in range((w + 7) // 8)), b""),
    "grey_alpha": lambda w: (8, 4, bytes(v for x in range(w) for v in (x % 256, 255 - x % 256)), b""),
    "rgb": lambda w: (8, 2, bytes(v for x in range(w) for v in (x % 256, 90, 200)), b""),
    "palette_transparent": lambda w: (
        8, 3, bytes(x % 4 for x in range(w)),
        chunk(b"PLTE", bytes([10, 20, 30, 200, 100, 50, 250, 250, 250, 0, 128, 0])) + chunk(b"tRNS", bytes([0, 128]))),
    "rgba_16bit": lambda w: (16, 6, bytes(v for x in range(w) for v in (x % 256, 0, 40, 0, 200, 7, 255, 255)), b""),
}


def declared_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


class Images(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        for name in FILES:
            shutil.copy(os.path.join(ASSETS, name), self.dir)
        with open(os.path.join(self.dir, "s.flight"), "w") as f:
            f.write(SCRIPT)

    def tearDown(self):
        self.tmp.cleanup()

    def replay(self):
        """Runs the replay tool in the image folder; its status, stderr and
        peak resident memory in MB."""
        tool = subprocess.Popen([REPLAY, "--png", "frames", "s.flight"], cwd=self.dir,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        with tool.stderr:
            err = tool.stderr.read().decode(errors="replace")
        _, status, usage = os.wait4(tool.pid, 0)
        tool.returncode = os.waitstatus_to_exitcode(status)
        return tool.returncode, err, usage.ru_maxrss / 1024

    def test_huge_picture_refused_before_it_is_decoded(self):
        for name in FILES:
            with self.subTest(file=name):
                shutil.copy(os.path.join(ASSETS, name), self.dir)
                with open(os.path.join(self.dir, name), "wb") as f:
                    f.write(huge_png())
                status, err, peak_mb = self.replay()
                self.assertEqual(status, 1, err)
                lines = err.splitlines()
                self.assertEqual(len(lines), 1, err)
                self.assertIn('"%s"' % name, lines[0])
                self.assertIn("16000x16000", lines[0])
                self.assertIn("512" if name == "cloud1.png" else "8192", lines[0])
                # Far below the gigabyte the picture would take decoded.
                self.assertLess(peak_mb, 300)
                shutil.copy(os.path.join(ASSETS, name), self.dir)

    def test_every_colour_type_loads_and_draws(self):
        sizes = {name: declared_size(os.path.join(ASSETS, name)) for name in FILES}
        for kind, make in COLOUR_TYPES.items():
            with self.subTest(colour_type=kind):
                for name in FILES:
                    w, h = sizes[name]
                    depth, colour, row, extra = make(w)
                    with open(os.path.join(self.dir, name), "wb") as f:
                        f.write(png(w, h, depth, colour, row, extra))
                status, err, _ = self.replay()
                self.assertEqual(status, 0, err)
                self.assertEqual(sorted(os.listdir(os.path.join(self.dir, "frames"))), ["frame-000001.png", "frame-000002.png", "frame-000003.png"])
                shutil.rmtree(os.path.join(self.dir, "frames"))

    def test_file_that_is_no_image(self):
        for name in ("pixel_parallax_4.png", "plane_gear_up.png"):
            with self.subTest(file=name):
                with open(os.path.join(self.dir, name), "w") as f:
                    f.write("not a picture\n")
                status, err, _ = self.replay()
                self.assertEqual(status, 1, err)
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertIn('"%s"' % name, err)
                shutil.copy(os.path.join(ASSETS, name), self.dir)


if __name__ == "__main__":
    REPLAY, ASSETS = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1])
