#!/usr/bin/env python3
"""Flies every example flight through the replay tool and checks how it ends.

Usage: examples_test.py REPLAY_BINARY EXAMPLES_DIR

Each example is a flight script whose name says how it ends; the checks below
look at the replay's CSV rows for that ending and the facts behind it. An
example without checks of its own must still fly without an error.
Prints one line per example and a closing "N passed, M failed"; exits with 1
when any example fails.
"""

import csv
import io
import math
import os
import subprocess
import sys

MAX_SPEED = 0.92 * 340.3        # m/s, the overspeed limit
HARD_LANDING_SPEED = 6.1998     # m/s of sink, full tank, no thrust
TAIL_STRIKE_PITCH = 7.5         # degrees, on the ground
TAKEOFF_ALTITUDE = 40           # m


def number(row, column):
    return float(row[column])


def collinear_speed(row):
    return math.hypot(number(row, "horizontal_speed"), number(row, "vertical_speed"))


def touchdowns(rows):
    """Indexes of the rows in which the aircraft came back to the ground."""
    return [i for i in range(1, len(rows))
            if number(rows[i - 1], "altitude") > 0 and number(rows[i], "altitude") == 0]


class Checks:
    """Collects the failed expectations of one example."""

    def __init__(self):
        self.failures = []

    def expect(self, condition, message):
        if not condition:
            self.failures.append(message)


def check_mission(rows, c):
    last = rows[-1]
    c.expect(last["end"] == "success", f"ends with {last['end']!r}, not 'success'")
    for objective in ("takeoff", "altitude_reached", "landed"):
        c.expect(last[objective] == "1", f"objective {objective} not latched")
    c.expect(last["airport"] == "2", f"stops on airport {last['airport']}, not 2")
    c.expect(abs(number(last, "horizontal_speed")) < 5,
             f"still at {number(last, 'horizontal_speed'):.2f} m/s")
    c.expect(not any(r["crashed"] == "1" for r in rows), "crashed on the way")
    c.expect(max(number(r, "altitude") for r in rows) >= 1000, "never reached 1000 m")

    # An honest landing: one touchdown on the second runway, gentle and nose
    # not above the tail-strike pitch, then braking on the ground.
    downs = touchdowns(rows)
    c.expect(len(downs) == 1, f"{len(downs)} touchdowns instead of one")
    if downs:
        i = downs[0]
        sink = -number(rows[i - 1], "vertical_speed")
        c.expect(sink < HARD_LANDING_SPEED, f"touchdown sinking at {sink:.2f} m/s")
        c.expect(number(rows[i], "pitch") <= TAIL_STRIKE_PITCH,
                 f"touchdown with the nose at {number(rows[i], 'pitch'):.2f} degrees")
        c.expect(rows[i]["airport"] == "2", f"touchdown on airport {rows[i]['airport']}")
        c.expect(all(number(r, "altitude") == 0 for r in rows[i:]), "bounced back into the air")
        c.expect(rows[-1]["brakes"] == "1", "not braking at the end")


def check_tail_strike(rows, c):
    last = rows[-1]
    c.expect(last["end"] == "crashed", f"ends with {last['end']!r}, not 'crashed'")
    c.expect(last["frame"] == "188", f"ends in frame {last['frame']}, not 188")
    c.expect(number(last, "altitude") == 0, "not on the ground")
    c.expect(number(last, "position") == 0, "has moved")
    c.expect(number(rows[-2], "pitch") <= TAIL_STRIKE_PITCH, "pitch above the limit before the last frame")


def check_hard_landing(rows, c):
    last = rows[-1]
    c.expect(last["end"] == "crashed", f"ends with {last['end']!r}, not 'crashed'")
    c.expect(len(rows) >= 2 and touchdowns(rows)[-1:] == [len(rows) - 1],
             "the last frame is not a touchdown")
    before = rows[-2]
    sink = -number(before, "vertical_speed")
    c.expect(sink > HARD_LANDING_SPEED, f"sinking at only {sink:.2f} m/s before touchdown")
    # Not another kind of crash in disguise.
    c.expect(number(before, "pitch") <= TAIL_STRIKE_PITCH, "nose above the tail-strike pitch")
    c.expect(collinear_speed(before) <= MAX_SPEED, "faster than the overspeed limit")
    c.expect(last["airport"] != "0", "touched down outside every runway")


def check_overspeed(rows, c):
    last = rows[-1]
    c.expect(last["end"] == "crashed", f"ends with {last['end']!r}, not 'crashed'")
    speed = collinear_speed(last)
    c.expect(speed > MAX_SPEED, f"collinear speed {speed:.3f} m/s is not above {MAX_SPEED:.3f}")
    c.expect(collinear_speed(rows[-2]) <= MAX_SPEED, "already too fast a frame earlier")
    c.expect(number(last, "altitude") > 0, "not in the air")


def check_off_runway(rows, c):
    last = rows[-1]
    c.expect(last["end"] == "outside_runway", f"ends with {last['end']!r}, not 'outside_runway'")
    c.expect(number(last, "altitude") == 0, "not on the ground")
    c.expect(last["airport"] == "0", f"on airport {last['airport']}")
    c.expect(number(last, "position") > 3500, "not past the first runway")
    c.expect(last["crashed"] == "0", "crashed")
    c.expect(all(number(r, "altitude") == 0 for r in rows), "lifted off")


def check_first_flight(rows, c):
    """The manual's "A first flight" flies this: a gentle landing on the third airport."""
    last = rows[-1]
    c.expect(last["end"] == "success", f"ends with {last['end']!r}, not 'success'")
    c.expect(last["airport"] == "3", f"stops on airport {last['airport']}, not 3")
    c.expect(not any(r["crashed"] == "1" for r in rows), "crashed on the way")
    down = touchdowns(rows)
    c.expect(len(down) == 1, f"{len(down)} touchdowns, not one")
    if down:
        before = rows[down[0] - 1]
        c.expect(-number(before, "vertical_speed") < HARD_LANDING_SPEED / 2,
                 f"sinking at {-number(before, 'vertical_speed'):.2f} m/s just before the touchdown")
        c.expect(number(rows[down[0]], "pitch") < TAIL_STRIKE_PITCH - 2, "the nose too high at the touchdown")
    c.expect(max(collinear_speed(r) for r in rows) < 0.7 * MAX_SPEED, "too fast for a first flight")


def challenge_check(airport, start_position, start_altitude):
    """A challenge example: it starts where the challenge puts the aircraft and
    lands on the challenge's airport, once, gently, and stops there."""
    def check(rows, c):
        first, last = rows[0], rows[-1]
        c.expect(abs(number(first, "position") - start_position) < 10,
                 f"starts at {number(first, 'position'):.0f} m, not near {start_position} m")
        c.expect(abs(number(first, "altitude") - start_altitude) < 5,
                 f"starts at {number(first, 'altitude'):.0f} m up, not near {start_altitude} m")
        c.expect(last["end"] == "success", f"ends with {last['end']!r}, not 'success'")
        c.expect(last["airport"] == str(airport), f"stops on airport {last['airport']}, not {airport}")
        c.expect(last["landed"] == "1" and last["takeoff"] == "0" and last["altitude_reached"] == "0",
                 "only the landing objective is asked for")
        down = touchdowns(rows)
        c.expect(len(down) == 1, f"{len(down)} touchdowns, not one")
        if down:
            c.expect(rows[down[0]]["airport"] == str(airport), "touched down off the challenge's runway")
            c.expect(-number(rows[down[0] - 1], "vertical_speed") < HARD_LANDING_SPEED, "a hard touchdown")
    return check


CHECKS = {
    "challenge-approach.flight": challenge_check(3, 25000, 800),
    "challenge-short-final.flight": challenge_check(2, 5000, 160),
    "challenge-glide.flight": challenge_check(3, 27000, 2500),
    "challenge-circuit.flight": challenge_check(2, 0, 0),
    "challenge-gusty-approach.flight": challenge_check(2, 4000, 220),
    "challenge-tailwind.flight": challenge_check(2, 5000, 160),
    "challenge-windshear.flight": challenge_check(3, 32000, 420),
    "first-flight.flight": check_first_flight,
    "mission.flight": check_mission,
    "tail-strike.flight": check_tail_strike,
    "hard-landing.flight": check_hard_landing,
    "overspeed.flight": check_overspeed,
    "off-runway.flight": check_off_runway,
}


def fly(replay, script):
    """Rows of the replay's CSV, or an error text."""
    try:
        result = subprocess.run([replay, script], capture_output=True, text=True, timeout=300)
    except (OSError, subprocess.TimeoutExpired) as error:
        return None, str(error)
    if result.returncode != 0:
        return None, f"replay exited with {result.returncode}: {result.stderr.strip()}"
    rows = list(csv.DictReader(io.StringIO(result.stdout)))
    if not rows:
        return None, "no frames"
    return rows, None


def run_example(replay, path, check):
    c = Checks()
    rows, error = fly(replay, path)
    if error:
        c.failures.append(error)
        return c.failures
    frames = [int(r["frame"]) for r in rows]
    c.expect(frames == list(range(1, len(rows) + 1)), "frames are not 1, 2, 3, ...")
    if check:
        check(rows, c)
    return c.failures


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    replay, examples = argv[1], argv[2]
    present = sorted(name for name in os.listdir(examples) if name.endswith(".flight"))
    passed = failed = 0
    for name in sorted(set(present) | set(CHECKS)):
        path = os.path.join(examples, name)
        if name not in present:
            failures = ["missing"]
        else:
            failures = run_example(replay, path, CHECKS.get(name))
        if failures:
            failed += 1
            print(f"FAIL {name}")
            for failure in failures:
                print(f"     {failure}")
        else:
            passed += 1
            print(f"ok   {name}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
