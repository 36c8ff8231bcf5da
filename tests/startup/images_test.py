"""The seven images as a careless or hostile user might supply them, through
the start-up that the game and the replay tool share:

- anything that is not a PNG picture within the limits (a FIFO, a folder, a
  symlink loop, a device, another format with a huge header, a truncated or
  corrupt PNG, a PNG declaring 16000 x 16000 pixels, a file too large to be
  one) stops start-up at once with one line naming the file and the cause,
  in little memory and before anything of its declared size is allocated;
- every PNG colour type (grey, grey with alpha, palette with and without
  transparency, RGB, 16-bit), and an interlaced PNG, draws the same frames
  as the same picture stored as plain 8-bit RGBA.

Usage: images_test.py REPLAY_BINARY GAME_BINARY ASSETS_DIR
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
GAME = None
ASSETS = None
FILES = ["pixel_parallax_15.png", "pixel_parallax_4.png", "cloud1.png", "airport.png", "crash.png",
         "plane_gear_down.png", "plane_gear_up.png"]
SCRIPT = "seed 1\n3 up\n"
HANG_GUARD_S = 60  # far beyond any answer: only a hang reaches it


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_file(w, h, bit_depth, colour_type, data, extra=b"", interlace=0):
    header = struct.pack(">IIBBBBB", w, h, bit_depth, colour_type, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", zlib.compress(data, 1)) +
            chunk(b"IEND", b""))


def png(w, h, bit_depth, colour_type, row, extra=b""):
    """A PNG of w x h pixels, every row the same bytes (unfiltered)."""
    return png_file(w, h, bit_depth, colour_type, (b"\0" + row) * h, extra)


# Adam7: each pass's first column and row, and its steps.
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def interlaced_rgba(w, h, pixel):
    """An interlaced 8-bit RGBA PNG whose pixel (x, y) is pixel(x, y), four bytes."""
    data = b""
    for x0, y0, dx, dy in ADAM7:
        columns = range(x0, w, dx)
        if not columns:
            continue
        for y in range(y0, h, dy):
            data += b"\0" + b"".join(pixel(x, y) for x in columns)
    return png_file(w, h, 8, 6, data, interlace=1)


def plain_rgba(w, h, pixel):
    return png_file(w, h, 8, 6, b"".join(b"\0" + b"".join(pixel(x, y) for x in range(w)) for y in range(h)))


def huge_png():
    """A header declaring 16000 x 16000 RGBA pixels (a gigabyte decoded)
    with only a few bytes of picture data behind it."""
    header = struct.pack(">IIBBBBB", 16000, 16000, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\0" * 64)) + chunk(b"IEND", b"")


def gradient(w, step):
    return bytes((x * step) % 256 for x in range(w))


def grey(v):
    return (v, v, v, 255)


PALETTE = [(10, 20, 30, 200), (100, 50, 250, 128), (250, 250, 0, 255), (128, 0, 0, 255)]

# Each colour type as (bit depth, colour type, row, extra chunks) for a width,
# and the RGBA pixel at column x that it stands for.
COLOUR_TYPES = {
    "grey": (lambda w: (8, 0, gradient(w, 3), b""), lambda x: grey(x * 3 % 256)),
    "grey_1bit": (lambda w: (1, 0, bytes(0b10110010 for _ in range((w + 7) // 8)), b""),
                  lambda x: grey(255 * (0b10110010 >> (7 - x % 8) & 1))),
    "grey_alpha": (lambda w: (8, 4, bytes(v for x in range(w) for v in (x % 256, 255 - x % 256)), b""),
                   lambda x: (x % 256, x % 256, x % 256, 255 - x % 256)),
    "rgb": (lambda w: (8, 2, bytes(v for x in range(w) for v in (x % 256, 90, 200)), b""),
            lambda x: (x % 256, 90, 200, 255)),
    "palette_transparent": (
        lambda w: (8, 3, bytes(x % 4 for x in range(w)),
                   chunk(b"PLTE", bytes(c for p in PALETTE for c in p[:3])) +
                   chunk(b"tRNS", bytes(p[3] for p in PALETTE[:2]))),
        lambda x: PALETTE[x % 4]),
    "rgba_16bit": (lambda w: (16, 6, bytes(v for x in range(w) for v in (x % 256, 0, 40, 0, 200, 7, 255, 255)), b""),
                   lambda x: (x % 256, 40, 200, 255)),
}


def declared_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def peak_of(command, cwd, env=None):
    """Runs a program; its status, stderr and peak resident memory in MB."""
    tool = subprocess.Popen(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    with tool.stderr:
        err = tool.stderr.read().decode(errors="replace")
    _, status, usage = os.wait4(tool.pid, 0)
    tool.returncode = os.waitstatus_to_exitcode(status)
    return tool.returncode, err, usage.ru_maxrss / 1024


# Files in an image's place, each with the cause its one line must give.
def fifo(path):
    os.mkfifo(path)


def folder(path):
    os.mkdir(path)


def symlink_loop(path):
    os.symlink(os.path.basename(path), path)


def character_device(path):
    os.symlink("/dev/zero", path)


def write(content):
    def make(path):
        with open(path, "wb") as f:
            f.write(content)
    return make


def truncated(path):
    with open(os.path.join(ASSETS, os.path.basename(path)), "rb") as f:
        whole = f.read()
    write(whole[:len(whole) // 2])(path)


def changed(offset_in_idat):
    """The asset with one byte changed, counted from the start of its first
    picture data chunk (its length field); -1: the last byte of its CRC."""
    def make(path):
        with open(os.path.join(ASSETS, os.path.basename(path)), "rb") as f:
            whole = bytearray(f.read())
        start = whole.index(b"IDAT") - 4
        length = struct.unpack(">I", whole[start:start + 4])[0]
        whole[start + (offset_in_idat if offset_in_idat >= 0 else 12 + length - 1)] ^= 0x55
        write(bytes(whole))(path)
    return make


def sparse(size):
    def make(path):
        with open(path, "wb") as f:
            f.truncate(size)
    return make


BAD_FILES = [
    ("fifo", "cloud1.png", fifo, "it is a FIFO, not an image file"),
    ("folder", "airport.png", folder, "it is a folder, not an image file"),
    ("symlink loop", "crash.png", symlink_loop, "Too many levels of symbolic links"),
    ("character device", "plane_gear_up.png", character_device, "it is a character device, not an image file"),
    ("empty", "plane_gear_down.png", write(b""), "the file is empty"),
    ("no image", "pixel_parallax_4.png", write(b"not a picture\n"), "not a PNG file"),
    ("pnm 20000x20000", "pixel_parallax_15.png", write(b"P6\n20000 20000\n255\n" + b"\0" * 1000), "not a PNG file"),
    ("svg 20000x20000", "airport.png",
     write(b'<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="20000">'
           b'<rect width="20000" height="20000" fill="red"/></svg>\n'), "not a PNG file"),
    ("gif 65535x65535", "crash.png", write(b"GIF89a\xff\xff\xff\xff\x80\0\0" + b"\0" * 1000), "not a PNG file"),
    ("bmp 30000x30000", "plane_gear_up.png",
     write(b"BM" + struct.pack("<IHHI", 54, 0, 0, 54) + struct.pack("<IiiHHIIiiII", 40, 30000, 30000, 1, 32, 0, 0, 0, 0, 0, 0)),
     "not a PNG file"),
    ("jpeg", "cloud1.png", write(b"\xff\xd8\xff\xe0\0\x10JFIF\0" + b"\0" * 100), "not a PNG file"),
    ("truncated png", "pixel_parallax_15.png", truncated, "the file ends before the picture does"),
    ("png with a wrong crc", "airport.png", changed(-1), "not a valid PNG file (IDAT: CRC error)"),
    ("png with broken data", "pixel_parallax_4.png", changed(100), "not a valid PNG file (IDAT: "),
    ("png header only", "crash.png", write(b"\x89PNG\r\n\x1a\n"), "the file ends before the picture does"),
    ("png 16000x16000", "plane_gear_down.png", write(huge_png()),
     "16000x16000 pixels, more than the game takes (8192 a side, 16777216 in all)"),
    ("cloud 16000x16000", "cloud1.png", write(huge_png()),
     "16000x16000 pixels, more than the game takes (512 a side, 262144 in all)"),
    ("file of 4 GB", "pixel_parallax_4.png", sparse(4 << 30), "4294967296 bytes, more than a picture the game takes can need"),
]


class Images(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        self.restore()
        with open(os.path.join(self.dir, "s.flight"), "w") as f:
            f.write(SCRIPT)

    def tearDown(self):
        self.tmp.cleanup()

    def restore(self):
        for name in FILES:
            path = os.path.join(self.dir, name)
            if os.path.isdir(path) and not os.path.islink(path):
                os.rmdir(path)
            elif os.path.lexists(path):
                os.remove(path)
            shutil.copy(os.path.join(ASSETS, name), path)

    def replay(self, frames="frames"):
        """Runs the replay tool in the image folder, with a guard against a hang."""
        return peak_of(["timeout", str(HANG_GUARD_S), REPLAY, "--png", frames, "s.flight"], self.dir)

    def frames(self, frames):
        status, err, _ = self.replay(frames)
        self.assertEqual(status, 0, err)
        names = sorted(os.listdir(os.path.join(self.dir, frames)))
        self.assertEqual(names, ["frame-000001.png", "frame-000002.png", "frame-000003.png"])
        pictures = []
        for name in names:
            with open(os.path.join(self.dir, frames, name), "rb") as f:
                pictures.append(f.read())
        shutil.rmtree(os.path.join(self.dir, frames))
        return pictures

    def test_bad_files_are_refused_with_one_line(self):
        _, _, normal_peak = self.replay()
        shutil.rmtree(os.path.join(self.dir, "frames"))
        for case, name, make, cause in BAD_FILES:
            with self.subTest(case=case, file=name):
                self.restore()
                path = os.path.join(self.dir, name)
                os.remove(path)
                make(path)
                status, err, peak = self.replay()
                self.assertEqual(status, 1, err)
                self.assertTrue(err.startswith('flightsim-replay: cannot load image "%s": %s' % (name, cause)), err)
                self.assertEqual(len(err.splitlines()), 1, err)
                # No more than a run with the real images takes.
                self.assertLess(peak, normal_peak + 20)

    def test_the_game_refuses_a_fifo_at_once(self):
        os.remove(os.path.join(self.dir, "cloud1.png"))
        fifo(os.path.join(self.dir, "cloud1.png"))
        env = dict(os.environ, SDL_VIDEODRIVER="dummy")
        status, err, _ = peak_of(["timeout", str(HANG_GUARD_S), GAME], self.dir, env)
        self.assertEqual((status, err), (1, 'flightsim: cannot load image "cloud1.png": it is a FIFO, not an image file\n'))

    def test_every_colour_type_draws_as_its_rgba_equivalent(self):
        sizes = {name: declared_size(os.path.join(ASSETS, name)) for name in FILES}
        for kind, (make, rgba) in COLOUR_TYPES.items():
            with self.subTest(colour_type=kind):
                for name in FILES:
                    w, h = sizes[name]
                    depth, colour, row, extra = make(w)
                    with open(os.path.join(self.dir, name), "wb") as f:
                        f.write(png(w, h, depth, colour, row, extra))
                drawn = self.frames("frames")
                for name in FILES:
                    w, h = sizes[name]
                    with open(os.path.join(self.dir, name), "wb") as f:
                        f.write(png(w, h, 8, 6, bytes(c for x in range(w) for c in rgba(x))))
                self.assertEqual(drawn, self.frames("frames"))

    def test_interlaced_draws_as_plain(self):
        name = "plane_gear_down.png"  # drawn large, rotated, its size setting the view
        w, h = declared_size(os.path.join(ASSETS, name))

        def pixel(x, y):
            return bytes(((x * 7) % 256, (y * 5) % 256, (x ^ y) % 256, 255 if (x + y) % 9 else 60))
        with open(os.path.join(self.dir, name), "wb") as f:
            f.write(interlaced_rgba(w, h, pixel))
        interlaced = self.frames("frames")
        with open(os.path.join(self.dir, name), "wb") as f:
            f.write(plain_rgba(w, h, pixel))
        self.assertEqual(interlaced, self.frames("frames"))


if __name__ == "__main__":
    REPLAY, GAME, ASSETS = (os.path.abspath(a) for a in sys.argv[1:4])
    unittest.main(argv=sys.argv[:1])
