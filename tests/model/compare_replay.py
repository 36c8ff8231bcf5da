#!/usr/bin/env python3
"""Fly a set of flight scripts through flightsim-replay and through the
independent Python model (flight_model.py), and compare every CSV row.

    compare_replay.py PATH_TO_flightsim-replay

Scripts: hand-written scenarios, scenarios flown by a small autopilot that
steers the model (take-off, cruise, mission, ...), and pseudo-random scripts
from a fixed seed.  Also checks that bad scripts are refused as documented.
Exit status 0 when everything agrees, 1 otherwise.
"""

import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import flight_model as fm  # noqa: E402

REL_TOL = 1e-9
ABS_TOL = 1e-9
TOOL_TIMEOUT = 60
KEY_ORDER = fm.KEYS

INT_COLUMNS = {"frame", "gear_down", "spoilers", "brakes", "crashed", "airport",
               "takeoff", "altitude_reached", "landed"}
TEXT_COLUMNS = {"end"}
REAL_COLUMNS = set(fm.COLUMNS) - INT_COLUMNS - TEXT_COLUMNS  # next_runway may be empty


# --- writing scripts ------------------------------------------------------------


def key_text(keys):
    return " ".join(k for k in KEY_ORDER if k in keys) or "-"


class Pilot:
    """Flies the model frame by frame and records what it held as a script."""

    def __init__(self, target, title):
        self.game = fm.Game(target)
        self.target = target
        self.title = title
        self.runs = []  # [frames, keys, dt_ms]
        self.row = None

    @property
    def p(self):
        return self.game.plane

    @property
    def ended(self):
        return bool(self.game.ended)

    def fly(self, keys, dt_ms=17):
        keys = frozenset(keys)
        if self.runs and self.runs[-1][1] == keys and self.runs[-1][2] == dt_ms:
            self.runs[-1][0] += 1
        else:
            self.runs.append([1, keys, dt_ms])
        self.row = self.game.frame(keys, dt_ms)
        return self.row

    def text(self, tail=""):
        lines = ["# " + self.title, "target %d" % self.target]
        dt = 17
        for frames, keys, dt_ms in self.runs:
            if dt_ms != dt:
                lines.append("dt %d" % dt_ms)
                dt = dt_ms
            lines.append("%d %s" % (frames, key_text(keys)))
        return "\n".join(lines) + "\n" + tail


def clamp(value, low, high):
    return max(low, min(high, value))


def pitch_keys(p, target):
    if p.pitch < target - 0.02:
        return {"left"}
    if p.pitch > target + 0.02:
        return {"right"}
    return set()


def climb_rate_keys(p, vs_wanted, aoa_min=1.0, aoa_max=11.0, pitch_max=25.0, base=6.0):
    """Pitch toward the angle of attack that gives the wanted vertical speed."""
    aoa = clamp(base + 0.3 * (vs_wanted - p.vertical_speed), aoa_min, aoa_max)
    return pitch_keys(p, min(p.slope + aoa, pitch_max))


def take_off(pl, climb_to, flaps=20.0, dt_ms=17, gear_up=True):
    """Full-thrust run, rotation below the tail-strike pitch, climb to `climb_to`."""
    p = pl.p
    while not pl.ended and p.altitude == 0:
        keys = {"up"}
        if p.flap_deflection < flaps:
            keys.add("q")
        if p.horizontal_speed > 95 and p.pitch + 0.04 <= 7.45:
            keys.add("left")
        pl.fly(keys, dt_ms)
    while not pl.ended and p.altitude < climb_to:
        keys = {"up"} if p.thrust_level < 1 else set()
        if gear_up and p.gear_down and p.altitude > 30:
            keys.add("w")
        keys |= climb_rate_keys(p, min(30.0, 0.25 * (climb_to + 40 - p.altitude)))
        pl.fly(keys, dt_ms)


def cruise(pl, altitude, frames, speeds=(170.0, 190.0), extra=lambda i: (), dt_ms=17):
    """Hold an altitude and a speed band; `extra(i)` adds keys in frame i."""
    p = pl.p
    for i in range(frames):
        if pl.ended:
            return
        keys = set(extra(i))
        keys |= climb_rate_keys(p, clamp(0.05 * (altitude - p.altitude), -8.0, 8.0),
                                aoa_min=-4.0, base=2.0)
        if p.horizontal_speed < speeds[0] and p.thrust_level < 1:
            keys.add("up")
        elif p.horizontal_speed > speeds[1] and p.thrust_level > 0:
            keys.add("down")
        pl.fly(keys, dt_ms)


def approach_and_stop(pl, touchdown):
    """Idle descent toward `touchdown`, flare, then reverse thrust, brakes, spoilers."""
    p = pl.p
    while not pl.ended and p.altitude > 0:
        keys = set()
        vs_wanted = -p.altitude / max(touchdown - p.position, 1.0) * p.horizontal_speed
        vs_wanted = max(vs_wanted, -45.0, -(2.5 + 0.08 * p.altitude))
        if p.altitude < 250 and p.vertical_speed < vs_wanted - 4 and p.thrust_level < 0.6:
            keys.add("up")
        elif p.thrust_level > 0 and not (p.altitude < 250 and p.vertical_speed < vs_wanted):
            keys.add("down")
        if not p.gear_down:
            keys.add("w")
        if p.flap_deflection < 50:
            keys.add("q")
        if p.horizontal_speed > 100 and p.altitude > 150:
            keys.add("s")
        aoa = clamp(7 + 0.3 * (vs_wanted - p.vertical_speed), 2.0, 14.0)
        target = p.slope + aoa
        if p.altitude < 30:
            target = min(target, 7.3)
        pl.fly(keys | pitch_keys(p, target))
    while not pl.ended:
        pl.fly({"down", "d", "s"})


# --- scenarios ------------------------------------------------------------------


def scenario_takeoff_and_climb():
    return """# Take-off run with 20 degrees of flaps, rotation, gear up, climb past the target
target 1500
seed 42
167 UP Q        # thrust to 1.002 while the flaps go out
83\tq
1100 -          # the run
187 left        # rotate to 7.48 degrees, just below the tail-strike pitch
300 -
100 left
200 -
16 w            # gear up: the first gear action comes at once
300 a           # flaps in during the climb
2200 -
"""


def scenario_cruise():
    pl = Pilot(2000, "climb to 2000 m, then a long cruise with flap, gear, spoiler and thrust changes; "
                     "then larger frame times out past the last airport")
    take_off(pl, 2030)

    def changes(i):
        if 200 <= i < 500:
            return {"q"}                 # flaps out to 24 degrees
        if 700 <= i < 1300:
            return {"a"}                 # and in again, past zero
        if 1320 <= i < 1420:
            return {"w"}                 # gear cycles every 16 frames
        if 1500 <= i < 1700:
            return {"s"}                 # spoilers
        if 1800 <= i < 1830:
            return {"up", "down"}        # cancel in the air
        if 1900 <= i < 1940:
            return {"left", "right", "q", "a"}
        if 2000 <= i < 2016:
            return {"w"}
        if 2100 <= i < 2110:
            return {"d"}                 # brakes in the air do nothing
        return ()

    cruise(pl, 2000, 2400, extra=changes)
    cruise(pl, 2000, 6000, speeds=(230.0, 250.0), dt_ms=50)
    cruise(pl, 1500, 3000, speeds=(230.0, 250.0), dt_ms=50)
    return pl.text()


def scenario_brakes_on_ground():
    return """# Brakes on the runway: alternating about zero, and no match for full thrust
target 1000
150 up
250 -
75 down         # back to idle on the ground (0.012 a frame)
400 d           # the speed settles alternating about zero
100 -
100 up d        # thrust against held brakes still accelerates
200 down d
300 d
20 up down      # a net decrease on the ground
300 D
"""


def scenario_reverse_rolls_back():
    return """# Reverse thrust on the ground rolls the aircraft backwards off the runway
target 1000
100 down        # into reverse thrust
50 up down      # deep in reverse the two cancel
200 -
100 d           # brakes while rolling backwards
40 up
100000 down
"""


def scenario_tail_strike_standstill():
    return """# Holding left at standstill: the pitch passes 7.5 degrees in frame 188
target 1000
10000 left
"""


def scenario_tail_strike_rolling():
    return """# Over-rotation during the take-off run
target 1000
167 up
1100 -
250 left
"""


def scenario_hard_landing():
    pl = Pilot(1000, "take off, then fly into the ground at about 12 m/s sink rate")
    take_off(pl, 150, gear_up=False)
    while not pl.ended:
        keys = {"down"} if pl.p.thrust_level > 0 else set()
        pl.fly(keys | climb_rate_keys(pl.p, -12.0, pitch_max=6.0))
    return pl.text()


def scenario_gentle_landing_off_runway():
    pl = Pilot(1000, "take off, then settle gently on the grass between airports 1 and 2")
    take_off(pl, 120, gear_up=False)
    while not pl.ended:
        p = pl.p
        keys = set()
        if p.thrust_level > 0.25:
            keys.add("down")
        elif p.thrust_level < 0.2:
            keys.add("up")
        pl.fly(keys | climb_rate_keys(p, max(-(1.0 + 0.05 * p.altitude), -5.0), pitch_max=6.0))
    return pl.text()


def scenario_tail_strike_touchdown():
    pl = Pilot(1000, "take off, then sink onto the ground nose-high at 9 degrees of pitch")
    take_off(pl, 100, gear_up=False)
    while not pl.ended:
        p = pl.p
        keys = pitch_keys(p, 9.0)
        if p.vertical_speed > -3 and p.thrust_level > 0:
            keys.add("down")
        elif p.vertical_speed < -5 and p.thrust_level < 1:
            keys.add("up")
        pl.fly(keys)
    return pl.text()


def scenario_overspeed_dive():
    pl = Pilot(2500, "climb to 2500 m, then dive at full thrust until overspeed")
    take_off(pl, 2520)
    while not pl.ended and pl.p.flap_deflection > 0:
        pl.fly({"a", "up"} | pitch_keys(pl.p, 0.0))
    for _ in range(20000):
        if pl.ended:
            break
        pl.fly({"up"} | pitch_keys(pl.p, -35.0))
    return pl.text()


def scenario_fuel_exhaustion():
    return """# Burn the tank dry on the runway, brakes holding 60 % thrust
target 1000
100 up d
dt 200
17000 d         # the fuel runs out near frame 16000
dt 17
40 up d         # every step cuts the thrust again
dt 10000
3 -             # a 10 s frame on the ground is a hard landing
"""


def scenario_frame_time_limits():
    return """# Standing still: 631 ms frames are survived, a 632 ms frame is a hard landing
target 1000
dt 631
30 -
dt 1
30 -
dt 632
5 -
"""


def scenario_control_limits():
    return """# Control limits on the ground: gear key from frame 1, flaps out and in, thrust
target 1000
40 w            # first gear action in frame 16, the gear stays down
626 q
3 q
627 a
3 a
167 up
10 up
250 down        # down to full reverse on the ground
5 down
3000 -
"""


def scenario_full_mission():
    pl = Pilot(1000, "full mission: take off, reach 1000 m, land on airport 2 and stop")
    take_off(pl, 1005)
    approach_and_stop(pl, 9700.0)
    return pl.text()


def scenario_large_frames_in_flight():
    pl = Pilot(1200, "take off and cruise, then frame times of 250 ms to 10 s in flight")
    take_off(pl, 1000)
    cruise(pl, 1000, 400)
    for dt in (250, 1000, 3000, 10000):
        for _ in range(4):
            if not pl.ended:
                pl.fly(set(), dt)
    return pl.text("dt 10000\n20 -\n")


def random_keys(rng, weights):
    return {k for k in KEY_ORDER if rng.random() < weights.get(k, 0.2)}


def random_script(rng, index, in_flight):
    lines = ["# pseudo-random script %d%s" % (index, " after a take-off" if in_flight else "")]
    if in_flight:
        pl = Pilot(rng.choice(range(1000, 3001, 100)), "random")
        take_off(pl, rng.uniform(200, 2500), flaps=rng.choice((0.0, 10.0, 20.0, 40.0)))
        prefix = pl.text().splitlines()[2:]
        lines.append("target %d" % pl.target)
        lines += prefix
        weights = {"up": 0.4, "down": 0.25, "left": 0.3, "right": 0.3, "w": 0.2,
                   "s": 0.2, "d": 0.2, "q": 0.2, "a": 0.2}
    else:
        lines.append("target %d" % rng.choice(range(1000, 3001, 100)))
        weights = {"up": 0.7, "down": 0.15, "left": 0.2, "right": 0.3, "w": 0.3,
                   "s": 0.3, "d": 0.3, "q": 0.4, "a": 0.2}
    lines.append("dt 17")
    for _ in range(rng.randint(4, 16)):
        if rng.random() < 0.6:
            lines.append("dt %d" % rng.randint(1, 100))
        lines.append("%d %s" % (rng.randint(1, 400), key_text(random_keys(rng, weights))))
    return "\n".join(lines) + "\n"


def build_scripts():
    scripts = [
        ("takeoff_and_climb", scenario_takeoff_and_climb()),
        ("cruise_configuration", scenario_cruise()),
        ("brakes_on_ground", scenario_brakes_on_ground()),
        ("reverse_rolls_back", scenario_reverse_rolls_back()),
        ("tail_strike_standstill", scenario_tail_strike_standstill()),
        ("tail_strike_rolling", scenario_tail_strike_rolling()),
        ("hard_landing", scenario_hard_landing()),
        ("tail_strike_touchdown", scenario_tail_strike_touchdown()),
        ("gentle_landing_off_runway", scenario_gentle_landing_off_runway()),
        ("overspeed_dive", scenario_overspeed_dive()),
        ("fuel_exhaustion", scenario_fuel_exhaustion()),
        ("frame_time_limits", scenario_frame_time_limits()),
        ("control_limits", scenario_control_limits()),
        ("full_mission", scenario_full_mission()),
        ("large_frames_in_flight", scenario_large_frames_in_flight()),
    ]
    rng = random.Random(20240917)
    for i in range(24):
        scripts.append(("random_ground_%02d" % i, random_script(rng, i, False)))
    for i in range(24):
        scripts.append(("random_flight_%02d" % i, random_script(rng, i, True)))
    return scripts


# Expected outcomes of the scenarios in the model: they guard the scenarios
# themselves, so a change that stops one from reaching its regime shows.
# name: (end, frame or None, test of the last two rows or None, what it means)
def _speed(row):
    return math.hypot(row["horizontal_speed"], row["vertical_speed"])


EXPECTED_ENDS = {
    "tail_strike_standstill": ("crashed", 188, None, ""),
    "tail_strike_rolling": ("crashed", None,
                            lambda prev, last: prev["altitude"] == 0 and last["horizontal_speed"] > 50,
                            "a strike during the take-off run"),
    "reverse_rolls_back": ("outside_runway", None, lambda prev, last: last["position"] < -3500,
                           "off the runway behind the start"),
    "hard_landing": ("crashed", None,
                     lambda prev, last: prev["altitude"] > 0 and last["pitch"] <= 7.5,
                     "a touchdown crash that is no tail strike"),
    "tail_strike_touchdown": ("crashed", None,
                              lambda prev, last: prev["altitude"] > 0 and prev["vertical_speed"] > -6,
                              "a soft touchdown nose-high"),
    "gentle_landing_off_runway": ("outside_runway", None,
                                  lambda prev, last: prev["altitude"] > 0 and 3500 < last["position"] < 8000,
                                  "a touchdown between airports 1 and 2"),
    "overspeed_dive": ("crashed", None,
                       lambda prev, last: last["altitude"] > 0 and _speed(last) > 313.076,
                       "an overspeed in the air"),
    "fuel_exhaustion": ("crashed", None,
                        lambda prev, last: last["mass_fuel"] == 0 and last["dt"] == 10,
                        "an empty tank, then a 10 s frame"),
    "frame_time_limits": ("crashed", 61, None, ""),
    "full_mission": ("success", None,
                     lambda prev, last: last["altitude"] == 0 and last["airport"] == 2,
                     "stopped on the runway of airport 2"),
    "cruise_configuration": ("", None, lambda prev, last: last["next_runway"] is None,
                             "beyond the last runway start"),
}


# --- running and comparing ---------------------------------------------------------


def run_tool(tool, path, stdin_text=None, options=()):
    return subprocess.run([tool, *options, path], input=stdin_text, capture_output=True,
                          text=True, timeout=TOOL_TIMEOUT)


def data_lines(stdout):
    lines = [l for l in stdout.splitlines() if l.strip()]
    if lines and lines[0] == ",".join(fm.COLUMNS):
        lines = lines[1:]
    return lines


# A velocity component is only as exact as the velocity it is a part of: in a
# vertical dive the horizontal speed is a small remainder of large terms, and
# the arcsine of the flight path near +-90 degrees magnifies last-bit
# differences of the two programs.  So the two components are compared
# relative to the size of the whole velocity.
SPEED_COLUMNS = {"horizontal_speed", "vertical_speed"}


def same_real(a, b, scale=0.0):
    diff = abs(a - b)
    return diff <= ABS_TOL or diff <= REL_TOL * max(abs(a), abs(b), scale)


def model_text(column, value):
    if value is None:
        return ""
    if column in REAL_COLUMNS:
        return "%.17g" % value
    return str(value)


def cell_differs(column, tool_value, model_value, speed):
    if column in INT_COLUMNS or column in TEXT_COLUMNS:
        return tool_value != model_text(column, model_value)
    if model_value is None or tool_value == "":
        return (model_value is None) != (tool_value == "")
    try:
        value = float(tool_value)
    except ValueError:
        return True
    if tool_value != "%.17g" % value:
        return True  # not written with 17 significant digits
    return not same_real(value, model_value, speed if column in SPEED_COLUMNS else 0.0)


def check_outcome(name, rows):
    if name not in EXPECTED_ENDS:
        return []
    end, frame, test, meaning = EXPECTED_ENDS[name]
    last = rows[-1]
    prev = rows[-2] if len(rows) > 1 else last
    if (last["end"] != end or (frame is not None and last["frame"] != frame)
            or (test is not None and not test(prev, last))):
        return ["the model no longer flies this scenario as meant: wanted end %r%s%s, got %r in frame %d"
                % (end, "" if frame is None else " in frame %d" % frame,
                   " with " + meaning if meaning else "", last["end"], last["frame"])]
    return []


def compare_script(tool, name, text, path, via_stdin=False):
    """Returns a list of problem lines (empty when tool and model agree)."""
    script = fm.parse_script(text)
    rows = fm.run_script(script.segments, script.target)
    problems = check_outcome(name, rows)
    try:
        result = run_tool(tool, "-" if via_stdin else path, text if via_stdin else None)
    except subprocess.TimeoutExpired:
        return problems + ["no result within %d s" % TOOL_TIMEOUT]
    if result.returncode != 0:
        return problems + ["exit status %d (stderr: %s)" % (result.returncode, result.stderr.strip()[:300])]
    out = result.stdout.splitlines()
    if not out or out[0] != ",".join(fm.COLUMNS):
        return problems + ["CSV header differs: %r" % (out[0] if out else "")]
    tool_rows = [line.split(",") for line in out[1:] if line]
    bad_frames = 0
    for i, (cells, row) in enumerate(zip(tool_rows, rows)):
        if len(cells) != len(fm.COLUMNS):
            problems.append("frame %d: %d fields instead of %d" % (i + 1, len(cells), len(fm.COLUMNS)))
            bad_frames += 1
            break
        speed = math.hypot(row["horizontal_speed"], row["vertical_speed"])
        diffs = [(c, cells[k], model_text(c, row[c])) for k, c in enumerate(fm.COLUMNS)
                 if cell_differs(c, cells[k], row[c], speed)]
        if diffs:
            bad_frames += 1
            if bad_frames == 1:
                problems.append("first difference in frame %d (script %s:%d):"
                                % (row["frame"], path, row["line"]))
                for column, t, m in diffs[:8]:
                    problems.append("    %-17s tool=%-24s model=%s" % (column, t, m))
                if len(diffs) > 8:
                    problems.append("    ... and %d more columns" % (len(diffs) - 8))
                prev = rows[i - 1] if i else None
                if prev:
                    problems.append("    (model in frame %d: %s)" % (prev["frame"], ", ".join(
                        "%s=%s" % (c, model_text(c, prev[c])) for c in fm.COLUMNS[2:15])))
    if bad_frames:
        problems.append("%d of %d frames differ" % (bad_frames, min(len(rows), len(tool_rows))))
    if len(tool_rows) != len(rows):
        problems.append("row count: tool %d, model %d (model's last frame ends with %r)"
                        % (len(tool_rows), len(rows), rows[-1]["end"]))
    return problems


# Flights in weather: the same scripts flown with the replay's weather
# options.  In a steady wind the model works the wind out itself from the
# documented log law; with gusts it cannot draw the game's random numbers, so
# it learns each frame's wind from the replay's own columns and flies it.
# name, script, replay options, wind at 10 m for the model (None: learnt)
def weather_cases():
    mission = scenario_full_mission()
    climb = scenario_takeoff_and_climb()
    rng = random.Random(20261215)
    return [
        ("mission in a steady headwind", mission, ["--wind", "8"], 8.0),
        ("climb in a steady tailwind", climb, ["--wind", "-6.5"], -6.5),
        ("mission in a strong headwind", mission, ["--wind", "25"], 25.0),
        ("mission in stormy weather", mission, ["--weather", "stormy"], None),
        ("climb in gusts alone", climb, ["--gusts", "3"], None),
        ("random flight in gusty weather", random_script(rng, 90, True), ["--weather", "gusty"], None),
        ("random ground run in a breeze", random_script(rng, 91, False), ["--weather", "breezy"], None),
    ]


def compare_weather(tool, name, text, path, options, wind_at_10_m):
    """Returns a list of problem lines (empty when tool and model agree)."""
    try:
        result = run_tool(tool, path, options=options)
    except subprocess.TimeoutExpired:
        return ["no result within %d s" % TOOL_TIMEOUT]
    if result.returncode != 0:
        return ["exit status %d (stderr: %s)" % (result.returncode, result.stderr.strip()[:300])]
    out = result.stdout.splitlines()
    columns = fm.COLUMNS + fm.WEATHER_COLUMNS
    if not out or out[0] != ",".join(columns):
        return ["CSV header differs: %r" % (out[0] if out else "")]
    tool_rows = [line.split(",") for line in out[1:] if line]
    if wind_at_10_m is None:
        learnt = {i + 1: (float(cells[-2]), float(cells[-1])) for i, cells in enumerate(tool_rows)}

        def wind(frame, plane):
            return learnt.get(frame, (0.0, 0.0))
    else:
        def wind(frame, plane):
            return fm.steady_wind(wind_at_10_m, plane.altitude), 0.0
    script = fm.parse_script(text)
    rows = fm.run_script(script.segments, script.target, wind)
    problems = []
    for i, (cells, row) in enumerate(zip(tool_rows, rows)):
        if len(cells) != len(columns):
            return ["frame %d: %d fields instead of %d" % (i + 1, len(cells), len(columns))]
        speed = math.hypot(row["horizontal_speed"], row["vertical_speed"])
        diffs = [(c, cells[k], model_text(c, row[c])) for k, c in enumerate(columns)
                 if (cell_differs(c, cells[k], row[c], speed) if c in fm.COLUMNS
                     else not same_real(float(cells[k]), row[c], speed))]
        if diffs:
            problems.append("first difference in frame %d (script %s:%d):" % (row["frame"], path, row["line"]))
            for column, t, m in diffs[:8]:
                problems.append("    %-17s tool=%-24s model=%s" % (column, t, m))
            break
    if len(tool_rows) != len(rows):
        problems.append("row count: tool %d, model %d" % (len(tool_rows), len(rows)))
    if wind_at_10_m is not None and wind_at_10_m != 0 and not any(float(c[-2]) != 0 for c in tool_rows):
        problems.append("the wind never blew")
    return problems


ERROR_CASES = [
    # name, script text, line the message must name (None: no line to name)
    ("unknown key", "target 1000\n5 up x\n", 2),
    ("dash with keys", "target 1000\n3 up\n5 - up\n", 3),
    ("key with dash", "target 1000\n5 left -\n", 2),
    ("repeated target", "target 1000\ntarget 2000\n5 up\n", 2),
    ("target not a multiple of 100", "target 1050\n5 up\n", 1),
    ("target below range", "target 900\n5 up\n", 1),
    ("dt 0", "target 1000\ndt 0\n5 up\n", 2),
    ("dt above 10000", "target 1000\ndt 10001\n5 up\n", 2),
    ("target after a frame line", "# comment\n5 up\ntarget 1000\n", 3),
    ("seed after a frame line", "5 up\nseed 3\n", 2),
    ("zero frames", "target 1000\n0 up\n", 2),
    ("unknown word", "target 1000\nfly 5 up\n", 2),
    ("not a number", "target 1000\ndt fast\n", 2),
    ("error after many frames", "target 1000\n1000 up\n200 -\n5 up\n7 UP jump\n", 5),
]


def check_error_case(tool, directory, name, text, line):
    if text is None:
        path = os.path.join(directory, "no-such-script.txt")
    else:
        path = os.path.join(directory, "error-%s.txt" % name.replace(" ", "_"))
        with open(path, "w") as f:
            f.write(text)
    try:
        result = run_tool(tool, path)
    except subprocess.TimeoutExpired:
        return ["no result within %d s" % TOOL_TIMEOUT]
    problems = []
    if result.returncode != 2:
        problems.append("exit status %d, wanted 2" % result.returncode)
    if data_lines(result.stdout):
        problems.append("wrote CSV rows: %r" % data_lines(result.stdout)[:2])
    if line is not None and not result.stderr.startswith("%s:%d:" % (path, line)):
        problems.append("stderr should start with %r: %r" % ("%s:%d:" % (path, line), result.stderr[:200]))
    if not result.stderr.strip():
        problems.append("no message on stderr")
    return problems


def main(argv):
    if len(argv) != 2:
        print("usage: compare_replay.py PATH_TO_flightsim-replay", file=sys.stderr)
        return 2
    tool = os.path.abspath(argv[1])
    if not os.access(tool, os.X_OK):
        print("not an executable: %s" % tool, file=sys.stderr)
        return 2
    directory = tempfile.mkdtemp(prefix="replay-compare-")
    passed = failed = 0

    def report(label, problems):
        nonlocal passed, failed
        if problems:
            failed += 1
            print("FAIL %s" % label)
            for line in problems:
                print("  " + line)
        else:
            passed += 1

    for name, text in build_scripts():
        path = os.path.join(directory, name + ".txt")
        with open(path, "w") as f:
            f.write(text)
        report(name, compare_script(tool, name, text, path))
    name, text = "takeoff_and_climb (standard input)", scenario_takeoff_and_climb()
    report(name, compare_script(tool, name, text, os.path.join(directory, "takeoff_and_climb.txt"),
                                via_stdin=True))
    for number, (name, text, options, wind) in enumerate(weather_cases()):
        path = os.path.join(directory, "weather-%d.txt" % number)
        with open(path, "w") as f:
            f.write(text)
        report("weather: " + name, compare_weather(tool, name, text, path, options, wind))
    for name, text, line in ERROR_CASES:
        report("error case: " + name, check_error_case(tool, directory, name, text, line))
    report("error case: missing file", check_error_case(tool, directory, "missing", None, None))

    if failed:
        print("scripts kept in %s" % directory)
    else:
        shutil.rmtree(directory, ignore_errors=True)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
