"""Looks at screenshots of the game's window for the window tests.

  shot.py white PNG X0 Y0 X1 Y1      count of near-white pixels in the box
  shot.py box PNG                    left column of the first objectives check box
  shot.py same PNG REF X0 Y0 X1 Y1   share of pixels in the box within 8 of REF's
"""
import subprocess
import sys


def load(path):
    """(width, height, rgb bytes) of a picture, through ImageMagick."""
    data = subprocess.run(["/usr/bin/convert", path, "-depth", "8", "ppm:-"],
                          capture_output=True, check=True, timeout=30).stdout
    fields = []
    i = 0
    while len(fields) < 4:  # P6, width, height, maxval
        while data[i:i + 1].isspace():
            i += 1
        if data[i:i + 1] == b"#":
            i = data.index(b"\n", i)
            continue
        j = i
        while not data[j:j + 1].isspace():
            j += 1
        fields.append(data[i:j])
        i = j
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[i + 1:i + 1 + 3 * w * h]


def white(img, x, y):
    w, _, px = img
    k = 3 * (y * w + x)
    return px[k] >= 240 and px[k + 1] >= 240 and px[k + 2] >= 240


def count_white(img, x0, y0, x1, y1):
    w, h, _ = img
    return sum(white(img, x, y) for y in range(max(0, y0), min(h, y1))
               for x in range(max(0, x0), min(w, x1)))


def first_box(img):
    """The unticked box of the first objective: a 15x15 white outline two
    pixels wide with its top edge on row 45."""
    w, h, _ = img
    top = 45
    for x in range(0, w - 15):
        if all(white(img, x + dx, top + dy) for dy in range(15) for dx in (0, 1, 13, 14)) and \
           all(white(img, x + dx, top + dy) for dx in range(15) for dy in (0, 1, 13, 14)):
            return x
    return -1


def share_same(img, ref, x0, y0, x1, y1, tolerance=8):
    (w, h, a), (rw, rh, b) = img, ref
    same = total = 0
    for y in range(max(0, y0), min(h, rh, y1)):
        for x in range(max(0, x0), min(w, rw, x1)):
            k = 3 * (y * w + x)
            r = 3 * (y * rw + x)
            total += 1
            same += all(abs(a[k + c] - b[r + c]) <= tolerance for c in range(3))
    return same / total if total else 0.0


def main(argv):
    what = argv[1]
    if what == "white":
        print(count_white(load(argv[2]), *map(int, argv[3:7])))
    elif what == "box":
        print(first_box(load(argv[2])))
    elif what == "same":
        print("%.3f" % share_same(load(argv[2]), load(argv[3]), *map(int, argv[4:8])))
    else:
        sys.exit("unknown request: " + what)


if __name__ == "__main__":
    main(sys.argv)
