#!/usr/bin/env python3
"""flightsim-plot draws a flight, from a script or from a CSV, into a PNG and
an SVG with the runways, the touchdowns and the end marked; a bad flight or
command line is refused without a picture.

Usage: plot_test.py PLOT_BINARY REPLAY_BINARY EXAMPLES_DIR
"""

import csv
import io
import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PLOT, REPLAY, EXAMPLES = map(os.path.abspath, sys.argv[1:4])
results = []


def check(name, condition, detail=""):
    results.append(condition)
    print(("PASS: " if condition else "FAIL: ") + name + ("" if condition else f": {detail}"))


def run(*args, cwd=None):
    return subprocess.run([PLOT, "--replay", REPLAY, *args], capture_output=True, text=True, cwd=cwd)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def svg_texts(path):
    root = ET.parse(path).getroot()
    return root.tag, " ".join("".join(e.itertext()) for e in root.iter() if e.tag.endswith("text"))


def last_row(script):
    text = subprocess.run([REPLAY, script], capture_output=True, text=True, check=True).stdout
    return list(csv.DictReader(io.StringIO(text)))[-1]


with tempfile.TemporaryDirectory() as work:
    mission = os.path.join(EXAMPLES, "mission.flight")

    # The runways the plot draws are the ones the rows' airport column names.
    # (A position behind the start is tested by its magnitude, as the game does.)
    runways = list(csv.DictReader(io.StringIO(
        subprocess.run([REPLAY, "--airports"], capture_output=True, text=True, check=True).stdout)))
    spans = {int(r["airport"]): (float(r["runway_start"]), float(r["runway_end"])) for r in runways}
    rows = list(csv.DictReader(io.StringIO(
        subprocess.run([REPLAY, mission], capture_output=True, text=True, check=True).stdout)))
    wrong = [r["frame"] for r in rows
             if int(r["airport"]) != next((n for n, (a, b) in spans.items() if a <= abs(float(r["position"])) <= b), 0)]
    check("flightsim-replay --airports agrees with the airport column of every row",
          len(spans) >= 2 and {int(r["airport"]) for r in rows} >= {1, 2} and not wrong,
          f"{len(spans)} runways, frames {wrong[:5]} disagree")

    end = last_row(mission)

    # From the script: both pictures, the runways flown over, the touchdown and the end.
    done = run("--output", os.path.join(work, "mission"), mission)
    png, svg = os.path.join(work, "mission.png"), os.path.join(work, "mission.svg")
    check("a flight script gives a PNG and an SVG, status 0",
          done.returncode == 0 and os.path.isfile(png) and os.path.isfile(svg),
          f"status {done.returncode}: {done.stderr}")
    check("the PNG is a whole picture", png_size(png) is not None and min(png_size(png)) >= 400, png_size(png))
    tag, texts = svg_texts(svg)
    for label in ["runway of airport 1", "runway of airport 2", "touchdown 1",
                  f"end: success, frame {end['frame']}", "altitude (m)", "position (m)", "thrust (%)"]:
        check(f"the SVG shows \"{label}\"", tag.endswith("svg") and label in texts, texts[:300])
    check("airports the flight never reaches are not drawn", "airport 3" not in texts, texts[:300])
    check("nothing else is left in the folder", sorted(os.listdir(work)) == ["mission.png", "mission.svg"],
          os.listdir(work))

    # From a CSV, named after it in the working folder.
    csv_path = os.path.join(work, "crash.csv")
    with open(csv_path, "w") as f:
        subprocess.run([REPLAY, os.path.join(EXAMPLES, "hard-landing.flight")], stdout=f, check=True)
    crash_end = last_row(os.path.join(EXAMPLES, "hard-landing.flight"))
    done = run("crash.csv", cwd=work)
    _, texts = svg_texts(os.path.join(work, "crash.svg")) if done.returncode == 0 else ("", "")
    check("a replay CSV is drawn too, the end named as it happened",
          done.returncode == 0 and os.path.isfile(os.path.join(work, "crash.png")) and
          f"end: crashed, frame {crash_end['frame']}" in texts, f"status {done.returncode}: {done.stderr}")

    # A script on standard input.
    with open(os.path.join(EXAMPLES, "off-runway.flight"), "rb") as script:
        done = subprocess.run([PLOT, "--replay", REPLAY, "--output", os.path.join(work, "piped"), "-"],
                              stdin=script, capture_output=True)
    check("a script on standard input is drawn too",
          done.returncode == 0 and os.path.isfile(os.path.join(work, "piped.svg")) and
          "end: on the ground outside every runway" in svg_texts(os.path.join(work, "piped.svg"))[1],
          f"status {done.returncode}: {done.stderr}")

    # Refusals: status 2, one message, no pictures.
    bad = os.path.join(work, "bad.flight")
    with open(bad, "w") as f:
        f.write("target 1000\n5 up\n7 sideways\n")
    for args, status, message in [
        (["--output", os.path.join(work, "bad"), bad], 2, f"{bad}:3: unknown key \"sideways\""),
        (["--output", os.path.join(work, "bad"), os.path.join(work, "missing.flight")], 2, "cannot"),
        (["--sideways", mission], 2, "flightsim-plot: unknown option \"--sideways\""),
        ([], 2, "flightsim-plot: no flight given"),
    ]:
        done = run(*args)
        first = done.stderr.splitlines()[0] if done.stderr else ""
        check(f"{args or 'no arguments'} is refused with status {status}",
              done.returncode == status and message in first and not done.stdout and
              not {"bad.png", "bad.svg"} & set(os.listdir(work)),
              f"status {done.returncode}, stderr {done.stderr!r}")

print(f"{sum(results)} passed, {len(results) - sum(results)} failed")
sys.exit(0 if all(results) else 1)
