"""flightsim-replay --summary on the example flights: the account names each
flight's end, its cause and margin, and the take-off, objectives and
touchdowns. Expected values come from the replay's CSV rows, the rules'
constants and the independent model (for the vertical speed a touchdown
tested, which no CSV column holds), never from the summary's own code.

Usage: summary_test.py REPLAY_BINARY EXAMPLES_DIR
"""
import csv
import io
import math
import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "model"))
import flight_model  # noqa: E402

REPLAY = None
EXAMPLES = None

MAX_SPEED = 0.92 * 340.3           # m/s
TAIL_STRIKE_PITCH = 7.5            # degrees
PITCH_STEP = 0.04                  # degrees per frame of Left
CRITICAL_CRASH_ENERGY = 1323000.0  # J
MASS_AIRCRAFT = 57230.0            # kg, without fuel
RUNWAY_LENGTH = 3500.0
LANDED_SPEED = 5.0
NUMBER = r"(-?\d+(?:\.\d+)?)"


def example(name):
    return os.path.join(EXAMPLES, name)


def rows_of(name):
    out = subprocess.run([REPLAY, example(name)], capture_output=True, text=True, check=True).stdout
    return list(csv.DictReader(io.StringIO(out)))


def summary_of(name):
    result = subprocess.run([REPLAY, "--summary", example(name)], capture_output=True, text=True)
    assert result.returncode == 0, result.stderr
    return result.stdout


def model_contact_speed(name, frame):
    """The vertical speed the ground contact of this frame tested, by the independent model."""
    with open(example(name)) as f:
        script = flight_model.parse_script(f.read())
    game = flight_model.Game(script.target)
    for frames, keys, dt_ms, _ in script.segments:
        for _ in range(frames):
            game.plane.contact_vertical_speed = None
            game.frame(keys, dt_ms)
            if game.frame_counter == frame:
                return game.plane.contact_vertical_speed
    return None


def value(row, column):
    return float(row[column])


class Summary(unittest.TestCase):
    def numbers(self, text, pattern):
        """The numbers of the one line matching pattern (NUMBER marks them)."""
        found = re.search(pattern.replace("N", NUMBER), text)
        self.assertIsNotNone(found, "no line like %r in:\n%s" % (pattern, text))
        return [float(n) for n in found.groups()]

    def assertClose(self, shown, expected):
        # Shown with three decimals.
        self.assertAlmostEqual(shown, expected, delta=0.0006)

    def check_common(self, name, rows, text):
        """Take-off, highest altitude, objectives and touchdown frames, from the rows."""
        self.assertIn("flight: %d frames" % len(rows), text)
        lift = next((r for r in rows if value(r, "altitude") > 0), None)
        if lift:
            frame, position, speed = self.numbers(text, r"take-off: frame N, position N m, horizontal speed N m/s")
            self.assertEqual(frame, int(lift["frame"]))
            self.assertClose(position, value(lift, "position"))
            self.assertClose(speed, value(lift, "horizontal_speed"))
        else:
            self.assertIn("take-off: none", text)
        highest = max(value(r, "altitude") for r in rows)
        self.assertClose(self.numbers(text, r"highest altitude: N m")[0], highest)
        fastest = max(math.hypot(value(r, "horizontal_speed"), value(r, "vertical_speed")) for r in rows)
        self.assertClose(self.numbers(text, r"highest speed: N m/s")[0], fastest)
        for column, label in (("takeoff", "Takeoff from the airport"), ("landed", "Land on an airport")):
            met = next((r["frame"] for r in rows if r[column] == "1"), None)
            self.assertIn("%s: %s" % (label, "met in frame " + met if met else "not met"), text)
        downs = [r for before, r in zip(rows, rows[1:])
                 if value(before, "altitude") > 0 and value(r, "altitude") == 0]
        self.assertIn("touchdowns: %d\n" % len(downs), text)
        for r in downs:
            self.assertIn("  frame %s: position %.3f m %s" % (
                r["frame"], value(r, "position"),
                "on the runway of airport " + r["airport"] if r["airport"] != "0" else "outside every runway"), text)

    def test_tail_strike(self):
        rows = rows_of("tail-strike.flight")
        text = summary_of("tail-strike.flight")
        self.check_common("tail-strike.flight", rows, text)
        self.assertIn("end: frame %s, the aircraft crashed" % rows[-1]["frame"], text)
        # Left held: the pitch the rule tested is one step above the last frame's.
        pitch = value(rows[-2], "pitch") + PITCH_STEP
        shown, limit, margin = self.numbers(text, r"cause: tail strike: pitch N degrees on the ground, "
                                                  r"the limit is N degrees \(N degrees over\)")
        self.assertClose(shown, pitch)
        self.assertEqual(limit, TAIL_STRIKE_PITCH)
        self.assertClose(margin, pitch - TAIL_STRIKE_PITCH)
        self.assertEqual(text.count("cause:"), 1)

    def test_overspeed(self):
        rows = rows_of("overspeed.flight")
        text = summary_of("overspeed.flight")
        self.check_common("overspeed.flight", rows, text)
        speed = math.hypot(value(rows[-1], "horizontal_speed"), value(rows[-1], "vertical_speed"))
        shown, limit, margin = self.numbers(text, r"cause: overspeed: N m/s, the limit is N m/s \(N m/s over\)")
        self.assertClose(shown, speed)
        self.assertClose(limit, MAX_SPEED)
        self.assertClose(margin, speed - MAX_SPEED)
        self.assertEqual(text.count("cause:"), 1)

    def test_hard_landing(self):
        rows = rows_of("hard-landing.flight")
        text = summary_of("hard-landing.flight")
        self.check_common("hard-landing.flight", rows, text)
        sink = -model_contact_speed("hard-landing.flight", int(rows[-1]["frame"]))
        mass = MASS_AIRCRAFT + value(rows[-1], "mass_fuel")
        limit = math.sqrt(2 * CRITICAL_CRASH_ENERGY / mass)
        shown, shown_limit, margin, energy, energy_limit = self.numbers(
            text, r"cause: hard landing: sinking at N m/s on touchdown, the limit at this mass is N m/s "
                  r"\(N m/s too fast; energy N J against N J\)")
        self.assertClose(shown, sink)
        self.assertClose(shown_limit, limit)
        self.assertClose(margin, sink - limit)
        self.assertAlmostEqual(energy, 0.5 * mass * sink * sink, delta=0.6)
        self.assertEqual(energy_limit, CRITICAL_CRASH_ENERGY)
        touchdown = self.numbers(text, r"frame %s: position N m on the runway of airport 2, vertical speed N m/s"
                                 % rows[-1]["frame"])
        self.assertClose(touchdown[1], -sink)
        self.assertEqual(text.count("cause:"), 1)

    def test_off_runway(self):
        rows = rows_of("off-runway.flight")
        text = summary_of("off-runway.flight")
        self.check_common("off-runway.flight", rows, text)
        self.assertIn("end: frame %s, the aircraft landed outside of a runway" % rows[-1]["frame"], text)
        position = value(rows[-1], "position")
        shown, past = self.numbers(text, r"cause: on the ground at position N m, N m past the end of the runway "
                                         r"of airport 1 \(0 to 3500 m\)")
        self.assertClose(shown, position)
        self.assertClose(past, position - RUNWAY_LENGTH)

    def test_mission(self):
        rows = rows_of("mission.flight")
        text = summary_of("mission.flight")
        self.check_common("mission.flight", rows, text)
        self.assertIn("end: frame %s, success: all three objectives met" % rows[-1]["frame"], text)
        speed, below = self.numbers(text, r"last: horizontal speed N m/s on the runway of airport 2, "
                                          r"the landing needs below N m/s")
        self.assertClose(speed, value(rows[-1], "horizontal_speed"))
        self.assertEqual(below, LANDED_SPEED)
        down = next(r for before, r in zip(rows, rows[1:])
                    if value(before, "altitude") > 0 and value(r, "altitude") == 0)
        contact = model_contact_speed("mission.flight", int(down["frame"]))
        self.assertClose(self.numbers(text, r"on the runway of airport 2, vertical speed N m/s")[0], contact)
        self.assertNotIn("cause:", text)

    def test_script_that_ends_in_flight_and_one_without_frames(self):
        unfinished = subprocess.run([REPLAY, "--summary", "-"], input="target 1000\n30 up\n",
                                    capture_output=True, text=True)
        self.assertEqual(unfinished.returncode, 0, unfinished.stderr)
        self.assertIn("end: none, the script ended after frame 30 with the aircraft on the ground", unfinished.stdout)
        empty = subprocess.run([REPLAY, "--summary", "-"], input="# nothing\n", capture_output=True, text=True)
        self.assertEqual((empty.returncode, empty.stdout.splitlines()[-1]), (0, "end: the script has no frames"))


    def test_a_hard_landing_without_leaving_the_ground_is_a_touchdown(self):
        # A long frame (the game stalled) sinks the parked aircraft into the
        # ground past the gear's limit: the account counts the touchdown it names.
        for dt, crashed in ((632, True), (500, False)):
            run = subprocess.run([REPLAY, "--summary", "-"], input="target 1000\ndt %d\n1 -\n" % dt,
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            text = run.stdout
            if crashed:
                self.assertIn("cause: hard landing:", text)
                self.assertIn("touchdowns: 1\n  frame 1: position 0.000 m on the runway of airport 1", text)
            else:
                self.assertIn("touchdowns: 0\n", text)
                self.assertIn("end: none", text)


if __name__ == "__main__":
    REPLAY = sys.argv.pop(1)
    EXAMPLES = sys.argv.pop(1)
    unittest.main(verbosity=2)
