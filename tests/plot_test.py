#!/usr/bin/env python3
"""flightsim-plot draws a flight, from a script or from a CSV, into a PNG and
an SVG with the runways, the touchdowns, the end, the pitch against the
tail-strike limit and the sink rate against the hard-landing limit; no label
is cut at the picture's edges; a bad flight or command line is refused with
one line and without a picture; no file name or title ever runs a command.

Usage: plot_test.py PLOT_BINARY REPLAY_BINARY EXAMPLES_DIR
"""

import contextlib
import csv
import io
import math
import os
import random
import re
import stat
import struct
import subprocess
import sys
import tempfile
import threading
import xml.etree.ElementTree as ET

PLOT, REPLAY, EXAMPLES = map(os.path.abspath, sys.argv[1:4])
results = []


def check(name, condition, detail=""):
    results.append(condition)
    print(("PASS: " if condition else "FAIL: ") + name + ("" if condition else f": {detail}"))


def run(*args, cwd=None, stdin=None, env=None):
    return subprocess.run([PLOT, "--replay", REPLAY, *args], capture_output=True, cwd=cwd, input=stdin, env=env)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def svg_texts(path):
    root = ET.parse(path).getroot()
    return root.tag, " ".join("".join(e.itertext()) for e in root.iter() if e.tag.endswith("text"))


def svg_labels(path):
    """(text, x, y, anchor, font size) of every unrotated text of a gnuplot SVG."""
    root = ET.parse(path).getroot()
    labels = []
    for group in root.iter():
        place = re.fullmatch(r"translate\(([-\d.]+),([-\d.]+)\)", group.get("transform", ""))
        if not group.tag.endswith("g") or not place:
            continue
        for text in group:
            if text.tag.endswith("text"):
                labels.append(("".join(text.itertext()), float(place[1]), float(place[2]),
                               group.get("text-anchor", "start"), float(group.get("font-size", "11"))))
    return labels


def cut_labels(path):
    """Labels that reach past the picture's edges. DejaVu Sans averages about
    0.6 of the font size per character; a label is allowed that much."""
    root = ET.parse(path).getroot()
    width, height = float(root.get("width")), float(root.get("height"))
    cut = []
    for text, x, y, anchor, size in svg_labels(path):
        extent = len(text) * 0.6 * size
        left = {"start": x, "middle": x - extent / 2, "end": x - extent}[anchor]
        if left < 0 or left + extent > width or y - size < 0 or y > height:
            cut.append((text, round(left), round(left + extent), round(y)))
    return cut


def curve_top(path, colour):
    """The highest point (least y) of the first curve drawn in a colour."""
    svg = open(path).read()
    start = svg.index(f"stroke='{colour}'")
    d = re.search(r"d='([^']*)'", svg[start:])[1]
    return min(float(y) for y in re.findall(r"[ML]\s*[-\d.]+,([-\d.]+)", d))


def replay_csv(script):
    return subprocess.run([REPLAY, script], capture_output=True, text=True, check=True).stdout


def last_row(script):
    return list(csv.DictReader(io.StringIO(replay_csv(script))))[-1]


def printable(name):
    """What the tool shows of a name: bytes that are not UTF-8 as \\xNN, control characters escaped."""
    text = name.decode("utf-8", "backslashreplace") if isinstance(name, bytes) else name
    return "".join(c if c.isprintable() else f"\\x{ord(c):02x}" for c in text)


limits = next(csv.DictReader(io.StringIO(
    subprocess.run([REPLAY, "--limits"], capture_output=True, text=True, check=True).stdout)))
tail_limit = float(limits["tail_strike_pitch"])

with tempfile.TemporaryDirectory() as work:
    mission = os.path.join(EXAMPLES, "mission.flight")

    # The runways the plot draws are the ones the rows' airport column names.
    # (A position behind the start is tested by its magnitude, as the game does.)
    runways = list(csv.DictReader(io.StringIO(
        subprocess.run([REPLAY, "--airports"], capture_output=True, text=True, check=True).stdout)))
    spans = {int(r["airport"]): (float(r["runway_start"]), float(r["runway_end"])) for r in runways}
    rows = list(csv.DictReader(io.StringIO(replay_csv(mission))))
    wrong = [r["frame"] for r in rows
             if int(r["airport"]) != next((n for n, (a, b) in spans.items() if a <= abs(float(r["position"])) <= b), 0)]
    check("flightsim-replay --airports agrees with the airport column of every row",
          len(spans) >= 2 and {int(r["airport"]) for r in rows} >= {1, 2} and not wrong,
          f"{len(spans)} runways, frames {wrong[:5]} disagree")

    # --limits gives the limit the tail-strike crash tests against.
    summary = subprocess.run([REPLAY, "--summary", os.path.join(EXAMPLES, "tail-strike.flight")],
                             capture_output=True, text=True, check=True).stdout
    check("flightsim-replay --limits gives the tail-strike rule's limit",
          f"the limit is {tail_limit:.3f} degrees" in summary, summary)

    end = last_row(mission)

    # From the script: both pictures, the runways flown over, the touchdown, the end and the limits.
    done = run("--output", os.path.join(work, "mission"), mission)
    png, svg = os.path.join(work, "mission.png"), os.path.join(work, "mission.svg")
    check("a flight script gives a PNG and an SVG, status 0",
          done.returncode == 0 and os.path.isfile(png) and os.path.isfile(svg),
          f"status {done.returncode}: {done.stderr}")
    check("the PNG is a whole picture", png_size(png) is not None and min(png_size(png)) >= 400, png_size(png))
    tag, texts = svg_texts(svg)
    for label in ["runway of airport 1", "runway of airport 2", "touchdown 1", f"end: success, frame {end['frame']}",
                  "altitude (m)", "position (m)", "thrust (%)", "vertical speed (m/s)", "pitch (degrees)",
                  f"tail-strike limit on the ground: {tail_limit:g} degrees", "hard-landing limit"]:
        check(f"the SVG shows \"{label}\"", tag.endswith("svg") and label in texts, texts[:300])
    check("airports the flight never reaches are not drawn", "airport 3" not in texts, texts[:300])
    check("no label of the mission is cut at the edges", not cut_labels(svg), cut_labels(svg))
    check("nothing else is left in the folder", sorted(os.listdir(work)) == ["mission.png", "mission.svg"],
          os.listdir(work))

    # The sink rate at a touchdown against the hard-landing limit at the aircraft's mass there.
    hard = os.path.join(EXAMPLES, "hard-landing.flight")
    cause = re.search(r"sinking at ([\d.]+) m/s on touchdown, the limit at this mass is ([\d.]+) m/s",
                      subprocess.run([REPLAY, "--summary", hard], capture_output=True, text=True).stdout)
    done = run("--output", os.path.join(work, "hard"), hard)
    _, texts = svg_texts(os.path.join(work, "hard.svg")) if done.returncode == 0 else ("", "")
    shown = re.search(r"touchdown 1: sinking ([\d.]+) m/s, hard-landing limit ([\d.]+) m/s", texts)
    check("a hard landing's sink rate and limit are drawn as the crash rule found them",
          cause and shown and abs(float(shown[2]) - float(cause[2])) <= 0.006 and
          abs(float(shown[1]) - float(cause[1])) <= 0.1,
          f"summary {cause and cause.groups()}, plot {shown and shown.groups()}, {done.stderr}")

    # From a CSV, named after it in the working folder.
    csv_path = os.path.join(work, "crash.csv")
    with open(csv_path, "w") as f:
        f.write(replay_csv(hard))
    crash_end = last_row(hard)
    done = run("crash.csv", cwd=work)
    _, texts = svg_texts(os.path.join(work, "crash.svg")) if done.returncode == 0 else ("", "")
    check("a replay CSV is drawn too, the end named as it happened",
          done.returncode == 0 and os.path.isfile(os.path.join(work, "crash.png")) and
          f"end: crashed, frame {crash_end['frame']}" in texts, f"status {done.returncode}: {done.stderr}")

    # A flight that ends just past a runway's start, and one that goes backwards:
    # the runway's name, the touchdown and the end stay inside the picture.
    header, *rows = replay_csv(mission).splitlines(keepends=True)
    position = header.split(",").index("position")
    second_start = spans[2][0]
    edge_cases = {
        "past-start": [r for r in rows if float(r.split(",")[position]) <= second_start + 60],
        "mirrored": [",".join(f if i != position else repr(-float(f)) for i, f in enumerate(r.split(",")))
                     for r in rows],
    }
    for name, cut_rows in edge_cases.items():
        path = os.path.join(work, f"{name}.csv")
        with open(path, "w") as f:
            f.write(header + "".join(cut_rows))
        done = run("--output", os.path.join(work, name), path)
        svg = os.path.join(work, f"{name}.svg")
        check(f"no label is cut at the edges ({name})", done.returncode == 0 and not cut_labels(svg),
              f"status {done.returncode} {done.stderr}" if done.returncode else cut_labels(svg))

    # A long flight is thinned, but a peak of a single frame stays in the curve.
    long_csv = os.path.join(work, "long.csv")
    frames, peak = 200000, random.Random(7).randrange(1000, 199000)
    with open(long_csv, "w") as f:
        f.write(header)
        template = rows[len(rows) // 2].rstrip("\n").split(",")
        columns = header.strip().split(",")
        for n in range(1, frames + 1):
            row = dict(zip(columns, template))
            row.update(frame=n, position=n * 2.0, altitude=5000.0 if n == peak else 500 + 100 * math.sin(n / 5000),
                       end="")
            f.write(",".join(str(row[c]) for c in columns) + "\n")
    done = run("--output", os.path.join(work, "long"), long_csv)
    labels = svg_labels(os.path.join(work, "long.svg")) if done.returncode == 0 else []
    tic_4000 = next((y for text, x, y, anchor, size in labels if text.strip() == "4000" and anchor == "end"), None)
    top = curve_top(os.path.join(work, "long.svg"), "rgb( 31,  78, 153)") if done.returncode == 0 else None
    check("a one-frame peak in 200000 frames is still drawn", tic_4000 is not None and top is not None and top < tic_4000,
          f"status {done.returncode} {done.stderr}, peak's top at {top}, tic 4000 at {tic_4000}")

    # A script on standard input.
    with open(os.path.join(EXAMPLES, "off-runway.flight"), "rb") as script:
        done = run("--output", os.path.join(work, "piped"), "-", stdin=script.read())
    check("a script on standard input is drawn too",
          done.returncode == 0 and os.path.isfile(os.path.join(work, "piped.svg")) and
          "end: on the ground outside every runway" in svg_texts(os.path.join(work, "piped.svg"))[1],
          f"status {done.returncode}: {done.stderr}")

    # Refusals: status 2, one line, no pictures, no Python traceback and nothing from gnuplot.
    bad = os.path.join(work, "bad.flight")
    with open(bad, "w") as f:
        f.write("target 1000\n5 up\n7 sideways\n")
    good_row = rows[10].rstrip("\n").split(",")
    columns = header.strip().split(",")

    def csv_with(column, value, count=3):
        row = list(good_row)
        row[columns.index(column)] = value
        return header + "".join(rows[:count]) + ",".join(row) + "\n" + "".join(rows[count:count + 3])

    refusals = [
        (["--output", os.path.join(work, "bad"), bad], None, 2, f"{bad}:3: unknown key \"sideways\""),
        (["--output", os.path.join(work, "bad"), os.path.join(work, "missing.flight")], None, 2, "cannot"),
        (["--sideways", mission], None, 2, "flightsim-plot: unknown option \"--sideways\""),
        ([], None, 2, "flightsim-plot: no flight given"),
    ]
    for column, value in [("altitude", "inf"), ("altitude", "-inf"), ("position", "nan"), ("pitch", "-inf"),
                          ("vertical_speed", "1e400"), ("frame", "1e26"), ("position", "1e26"),
                          ("horizontal_speed", "fast"), ("frame", "12.5")]:
        path = os.path.join(work, "bad.csv")
        refusals.append((["--output", os.path.join(work, "bad"), "-"], csv_with(column, value).encode(), 2,
                         f"standard input:5: {column} \"{value}\""))
    for name, text, message in [("empty", "", "holds no frames"), ("header", header, "holds no frames"),
                                ("columns", "frame,dt,x\n1,0.017,3\n", ":1: not a flightsim-replay CSV"),
                                ("short", header + rows[0] + rows[1][:20] + "\n", ":3: "),
                                ("all-inf", header + "".join(rows[:3]).replace(",0,", ",inf,"), "is not a finite"),
                                ("nul", header + rows[0] + rows[1].replace(",", "\0,", 1), ":3: frame \"2\\x00\" is not a number"),
                                ("long-line", header + "9," * 100000 + "\n", "has a line longer than")]:
        path = os.path.join(work, f"bad-{name}.csv")
        with open(path, "w") as f:
            f.write(text)
        refusals.append((["--output", os.path.join(work, "bad"), path], None, 2, message))
    for args, given, status, message in refusals:
        done = run(*args, stdin=given)
        err = done.stderr.decode(errors="replace")
        lines = err.splitlines()
        one_line = len(lines) == 1 or (len(lines) == 2 and lines[1].startswith("usage:"))
        check(f"{args[-1:] or 'no arguments'} {given[-60:] if given else ''} is refused with status {status} and one line",
              done.returncode == status and lines and message in lines[0] and one_line and not done.stdout and
              "Traceback" not in err and "gnuplot" not in err and
              not {"bad.png", "bad.svg"} & set(os.listdir(work)),
              f"status {done.returncode}, stderr {err!r}")

    # A flight given as a pipe's path, as a shell's <(...) gives it, is read once.
    def through_pipe(data, base):
        read_end, write_end = os.pipe()

        def write():
            with contextlib.suppress(OSError), os.fdopen(write_end, "wb") as sink:
                sink.write(data)

        writer = threading.Thread(target=write)
        writer.start()
        done = subprocess.run([PLOT, "--replay", REPLAY, "--output", os.path.join(work, base), f"/dev/fd/{read_end}"],
                              capture_output=True, pass_fds=(read_end,))
        os.close(read_end)
        writer.join()
        return done

    for base, data, status, message in [
        ("pipe-csv", replay_csv(hard).encode(), 0, ""),
        ("pipe-script", open(hard, "rb").read(), 0, ""),
        ("pipe-bad", b"target 1000\n5 up\n7 sideways\n", 2, ":3: unknown key \"sideways\""),
    ]:
        done = through_pipe(data, base)
        err = done.stderr.decode(errors="replace")
        made = os.path.isfile(os.path.join(work, f"{base}.svg"))
        check(f"a flight through a pipe's path ({base}) gives status {status}",
              done.returncode == status and made == (status == 0) and
              (message in err and err.startswith("/dev/fd/") and len(err.splitlines()) == 1 if message else not err),
              f"status {done.returncode}, stderr {err!r}")

    # Pictures are never written over something that is not a regular file.
    fifo = os.path.join(work, "fifo.png")
    os.mkfifo(fifo)
    for args, status, message in [
        (["--output", os.path.join(work, "fifo"), csv_path], 1, "is not a regular file"),
        (["--output", os.path.join(work, "no-such-folder", "x"), csv_path], 1, "is not a folder"),
        (["--output", work + os.sep, csv_path], 2, "names a folder"),
    ]:
        done = run(*args)
        err = done.stderr.decode(errors="replace")
        check(f"--output {args[1][-20:]} is refused with status {status} and one line",
              done.returncode == status and message in err.splitlines()[0] and "Traceback" not in err and
              stat.S_ISFIFO(os.stat(fifo).st_mode), f"status {done.returncode}, stderr {err!r}")

# Hostile names through every way a name reaches the tool. A name that gnuplot,
# a shell or the replay tool read as program text or as an option would make
# the marker file; each run must draw both pictures under the name given.
with tempfile.TemporaryDirectory() as work:
    marker = os.path.join(work, "PWNED")
    env = dict(os.environ, PWNED=marker)
    folder = os.path.join(work, "runs")
    os.mkdir(folder)
    script = os.path.join(work, "short.flight")
    with open(script, "w") as f:
        f.write("seed 1\ndt 17\n90 up\n")
    flight_csv = replay_csv(script).encode()
    names = [b"`touch $PWNED`", b"$(touch $PWNED)", b"it's \"quoted\" ''", b"line\n!touch $PWNED\nend",
             b"!touch $PWNED", b"\xff\xfe not utf-8 \xc3", b"@GPVAL_TERM <&> \\ %s {x}^_ \x1b[31m red",
             b"--png=x", b"x" * 150 + b" `touch $PWNED`"]
    tried = 0
    for n, name in enumerate(names):
        run_dir = os.path.join(folder.encode(), b"%d" % n)
        os.mkdir(run_dir)
        hostile_dir = os.path.join(run_dir, name)
        os.mkdir(hostile_dir)
        with open(os.path.join(run_dir, name + b".flight"), "wb") as f:
            f.write(open(script, "rb").read())
        with open(os.path.join(run_dir, name + b".csv"), "wb") as f:
            f.write(flight_csv)
        ways = [
            # (way, arguments, standard input, the base the pictures get, the title shown)
            ("a script named so, pictures named after it", [b"--", name + b".flight"], None,
             os.path.join(run_dir, name), name + b".flight"),
            ("a CSV named so into a folder named so", [b"--output", os.path.join(hostile_dir, name), b"--",
                                                       name + b".csv"], None,
             os.path.join(hostile_dir, name), name + b".csv"),
            ("a script on standard input, --output=NAME", [b"--output=" + os.path.join(run_dir, b"o" + name), b"-"],
             open(script, "rb").read(), os.path.join(run_dir, b"o" + name), b"standard input"),
            ("a CSV on standard input, -o NAME", [b"-o", os.path.join(hostile_dir, b"p" + name), b"-"], flight_csv,
             os.path.join(hostile_dir, b"p" + name), b"standard input"),
        ]
        for way, args, given, base, title in ways:
            tried += 1
            done = subprocess.run([PLOT.encode(), b"--replay", REPLAY.encode(), *args], capture_output=True,
                                  cwd=run_dir, input=given, env=env)
            made = all(os.path.isfile(base + kind) and os.path.getsize(base + kind) for kind in (b".png", b".svg"))
            try:
                texts = svg_texts(base + b".svg")[1] if made else ""
            except ET.ParseError as error:
                made, texts = False, f"an SVG that is not XML: {error}"
            check(f"{printable(name)[:40]}: {way}: drawn, titled, nothing run",
                  done.returncode == 0 and made and not done.stderr and printable(title)[:40] in texts and
                  not os.path.exists(marker) and not [f for f in os.listdir(run_dir) if f.startswith(b".flightsim")],
                  f"status {done.returncode}, stderr {done.stderr!r}, pictures {made}, "
                  f"marker {os.path.exists(marker)}, texts {texts[:120]!r}")
            if made:
                check(f"{printable(name)[:40]}: {way}: no label cut", not cut_labels(base + b".svg"),
                      cut_labels(base + b".svg"))
    check(f"no command ran in {tried} runs of {len(names)} hostile names", not os.path.exists(marker))

print(f"{sum(results)} passed, {len(results) - sum(results)} failed")
sys.exit(0 if all(results) else 1)
