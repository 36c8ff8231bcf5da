"""Checks of the Python model against the numbers the game's design gives.

The model is only useful as a referee if it is right on its own, so these
tests pin it to the worked figures (first steps from rest, thresholds,
coefficient tables, control frame counts, runway queries) before it is
compared with flightsim-replay.

    python3 -m unittest discover -s tests/model
"""

import math
import unittest

from flight_model import (
    Controls, Plane, ScriptError, landed_on_airport, nearest_runway_distance,
    objective_tests, parse_script, round_target, run_script,
)


def plane(**fields):
    p = Plane()
    for name, value in fields.items():
        setattr(p, name, value)
    return p


def hold(p, keys, frames, controls=None, first_frame=1):
    controls = controls or Controls()
    for f in range(first_frame, first_frame + frames):
        controls.apply(p, set(keys), f)
    return p


class AtmosphereAndRecord(unittest.TestCase):
    def test_fresh_record(self):
        p = Plane()
        self.assertEqual(p.mass(), 68838)
        self.assertEqual(p.collinear_speed(), 0)
        self.assertEqual(p.air_density(), 1.225)
        self.assertAlmostEqual(p.max_speed, 313.076, places=9)
        self.assertTrue(p.gear_down)
        self.assertEqual(plane(mass_fuel=0).mass(), 57230)

    def test_rarefaction(self):
        for altitude, factor in ((1000, 0.91092), (3000, 0.75586),
                                 (7429.2, 0.5), (10718.1, 0.36788)):
            self.assertAlmostEqual(plane(altitude=altitude).air_rarefaction_factor(),
                                   factor, places=5)

    def test_mach_and_speed(self):
        self.assertEqual(Plane.match(340.3), 1)
        self.assertLess(Plane.match(-10), 0)
        self.assertEqual(plane(horizontal_speed=-3, vertical_speed=4).collinear_speed(), 5)


class Coefficients(unittest.TestCase):
    def test_flap_tables(self):
        table = ((0, 0.094404, 0.973534), (10, 0.096108, 1.3838905),
                 (20, 0.158676, 1.634162), (30, 0.232572, 1.7652415),
                 (40, 0.26826, 1.818022), (50, 0.216204, 1.8333965))
        for flaps, cdrag_min, clift_max in table:
            p = plane(flap_deflection=flaps, angle_of_attack=15)
            self.assertAlmostEqual(p.drag_coefficient() - 0.3 ** 2, cdrag_min, places=9)
            self.assertAlmostEqual(p.lift_coefficient(), clift_max, places=9)

    def test_drag_minimum_and_maximum_over_flaps(self):
        cd = lambda d: plane(flap_deflection=d).drag_coefficient()
        self.assertAlmostEqual(cd(4.565), 0.08447, places=5)
        self.assertLess(cd(4.565), min(cd(4.3), cd(4.8)))
        self.assertAlmostEqual(cd(40.008), 0.26826, places=5)
        self.assertGreater(cd(40.008), max(cd(39.7), cd(40.3)))

    def test_at_rest(self):
        p = Plane()
        self.assertAlmostEqual(p.drag_coefficient(), 0.094404, places=12)
        self.assertEqual(p.lift_coefficient(), 0)

    def test_angle_of_attack_bands_either_sign(self):
        clift_max = 0.973534
        for sign in (1, -1):
            cl = lambda a: plane(angle_of_attack=sign * a).lift_coefficient()
            self.assertAlmostEqual(cl(15), clift_max, places=9)
            self.assertAlmostEqual(cl(17), 13 / 15 * clift_max, places=9)
            self.assertAlmostEqual(cl(19.999999), 2 / 3 * clift_max, places=6)
            self.assertEqual(cl(20), 0)
            self.assertEqual(cl(35), 0)
            self.assertAlmostEqual(cl(7.5), clift_max / 2, places=9)
        a, b = plane(angle_of_attack=10), plane(angle_of_attack=-10)
        self.assertEqual(a.drag_coefficient(), b.drag_coefficient())
        self.assertEqual(a.lift_coefficient(), b.lift_coefficient())

    def test_mach_terms_of_lift(self):
        lift_term = lambda m: plane(horizontal_speed=m * 340.3).lift_coefficient()
        self.assertAlmostEqual(lift_term(0.80), 0.002, places=12)
        self.assertEqual(lift_term(0.78), 0)
        self.assertAlmostEqual(lift_term(0.835), 0.0055, places=12)
        self.assertAlmostEqual(lift_term(0.841875), 0, places=12)
        self.assertAlmostEqual(lift_term(0.92), -0.0625, places=12)
        self.assertEqual(lift_term(-0.9), 0)
        # the Mach term of lift looks at the horizontal speed only
        self.assertEqual(plane(vertical_speed=300).lift_coefficient(), 0)

    def test_compressibility_of_drag(self):
        base = 0.094404
        at = lambda v, vs=0.0: plane(horizontal_speed=v, vertical_speed=vs).drag_coefficient() / base
        self.assertAlmostEqual(at(0.78 * 340.3), 1.5980069, places=6)
        self.assertAlmostEqual(at(0.78 * 340.3 + 1e-9), 1.5980069, places=6)
        self.assertAlmostEqual(at(0.92 * 340.3), 3.6980069, places=6)
        self.assertAlmostEqual(at(0.5 * 340.3), 1 / math.sqrt(0.75), places=9)
        # the drag's Mach number is that of the whole velocity, either direction
        self.assertAlmostEqual(at(-0.6 * 340.3, 0.8 * 340.3), at(340.3 * 1.0), places=9)
        self.assertTrue(math.isfinite(at(2 * 340.3)))

    def test_gear_factor(self):
        self.assertEqual(Plane().wheels_drag(), 1.333)
        self.assertEqual(plane(altitude=500).wheels_drag(), 1.333)
        self.assertEqual(plane(gear_down=False).wheels_drag(), 1)


class Forces(unittest.TestCase):
    def test_at_rest(self):
        p = plane(thrust_level=1)
        self.assertEqual((p.drag(), p.lift(), p.friction_wheels()), (0, 0, 0))
        self.assertEqual(p.horizontal_force(), 340000)
        self.assertAlmostEqual(p.vertical_force(), -675300.78, places=6)

    def test_thrust_and_friction(self):
        self.assertAlmostEqual(plane(thrust_level=1, altitude=3000).thrust(), 256992.17, places=2)
        self.assertLess(plane(thrust_level=-0.5).thrust(), 0)
        self.assertAlmostEqual(plane(horizontal_speed=1).friction_wheels(), 13506.0156, places=9)
        self.assertEqual(plane(horizontal_speed=-1).friction_wheels(), 0)
        self.assertEqual(plane(horizontal_speed=1, gear_down=False).friction_wheels(), 0)
        self.assertEqual(plane(horizontal_speed=1, altitude=1e-9).friction_wheels(), 0)

    def test_drag_in_level_flight(self):
        p = plane(horizontal_speed=100, gear_down=False)
        self.assertAlmostEqual(p.drag(), 7622.15, places=2)
        p.gear_down = True
        self.assertAlmostEqual(p.drag(), 10160.33, places=2)
        p.spoilers = True
        self.assertAlmostEqual(p.drag(), 25400.83, places=2)

    def test_lift(self):
        p = plane(horizontal_speed=100, angle_of_attack=5)
        self.assertAlmostEqual(p.lift(), 237414.87, places=2)
        p.spoilers = True
        self.assertAlmostEqual(p.lift(), 237414.87 / 2, places=2)
        self.assertEqual(plane(vertical_speed=-50, angle_of_attack=90).lift(), 0)
        self.assertGreater(plane(vertical_speed=-50, angle_of_attack=90).drag(), 0)

    def test_surfaces_change_sign(self):
        self.assertGreater(plane(horizontal_speed=100, angle_of_attack=-6.05).drag(), 0)
        self.assertLess(plane(horizontal_speed=100, angle_of_attack=-6.06).drag(), 0)

    def test_lift_off_speeds(self):
        for flaps, speed in ((0, 133.69), (20, 103.18), (50, 97.42)):
            p = plane(thrust_level=1, pitch=7.5, angle_of_attack=7.5, flap_deflection=flaps)
            p.horizontal_speed = speed - 0.01
            self.assertLess(p.vertical_force(), 0)
            p.horizontal_speed = speed + 0.01
            self.assertGreater(p.vertical_force(), 0)


class FlightStep(unittest.TestCase):
    def test_first_two_steps_from_rest(self):
        p = plane(thrust_level=1)
        p.update(0.017)
        self.assertAlmostEqual(11608 - p.mass_fuel, 0.10404, places=9)
        self.assertAlmostEqual(p.horizontal_speed, 0.0839654, places=7)
        self.assertAlmostEqual(p.position, 0.0014274, places=7)
        self.assertEqual((p.altitude, p.vertical_speed, p.crashed), (0, 0, False))
        p.update(0.017)
        self.assertAlmostEqual(p.horizontal_speed, 0.164595, places=6)
        self.assertAlmostEqual(p.position, 0.0042255, places=7)

    def test_hard_landing_threshold(self):
        def touchdown(vs, fuel=11608.0):
            # 1 ms step from just above the ground: the step adds ~0.01 m/s
            p = plane(altitude=1e-6, vertical_speed=vs, mass_fuel=fuel)
            p.update(0.001)
            self.assertEqual((p.altitude, p.vertical_speed), (0, 0))
            return p.crashed
        self.assertFalse(touchdown(-6.18))
        self.assertTrue(touchdown(-6.20))
        self.assertFalse(touchdown(-6.78, 0.0))
        self.assertTrue(touchdown(-6.80, 0.0))

    def test_standing_still_and_long_frames(self):
        for dt, crash in ((0.017, False), (0.631, False), (0.632, True), (10.0, True)):
            p = Plane()
            p.update(dt)
            self.assertEqual(p.crashed, crash, dt)
            self.assertEqual(p.altitude, 0)

    def test_tail_strike_and_pitch_limits(self):
        p = plane(pitch=7.5)
        p.update(0.017)
        self.assertFalse(p.crashed)
        p = plane(pitch=7.5000001)
        p.update(0.017)
        self.assertTrue(p.crashed)
        self.assertEqual(p.pitch, 7.5)
        p = plane(pitch=-3)
        p.update(0.017)
        self.assertEqual((p.pitch, p.crashed), (0, False))
        # landing nose-up is a strike, landing nose-down is levelled
        p = plane(altitude=0.01, vertical_speed=-1, pitch=8, horizontal_speed=60)
        p.update(0.017)
        self.assertTrue(p.crashed)
        p = plane(altitude=0.01, vertical_speed=-1, pitch=-2, horizontal_speed=60)
        p.update(0.017)
        self.assertEqual((p.pitch, p.crashed), (0, False))
        # in the air the pitch is free
        p = plane(altitude=500, pitch=30, horizontal_speed=150)
        p.update(0.017)
        self.assertEqual((p.pitch, p.crashed), (30, False))

    def test_overspeed(self):
        # speeds chosen so the step leaves them at the limit or above it
        p = plane(altitude=1000, horizontal_speed=313.2, gear_down=False)
        p.update(0.001)
        self.assertTrue(p.crashed)
        p = plane(altitude=1000, horizontal_speed=300, gear_down=False)
        p.update(0.001)
        self.assertFalse(p.crashed)
        p.crashed = True
        p.update(0.017)
        self.assertTrue(p.crashed)  # a crash is never cleared

    def test_fuel_burn(self):
        p = plane(thrust_level=1)
        p.update(1.0)
        self.assertAlmostEqual(11608 - p.mass_fuel, 6.12, places=9)
        p = plane(thrust_level=1, altitude=3000, horizontal_speed=150)
        p.update(1.0)
        self.assertAlmostEqual(11608 - p.mass_fuel, 4.6259, places=4)
        # reverse thrust burns by the size of the thrust
        p = plane(thrust_level=-0.5)
        p.update(1.0)
        self.assertAlmostEqual(11608 - p.mass_fuel, 3.06, places=9)
        p = plane(thrust_level=-0.5, mass_fuel=0.0)
        p.update(0.017)
        self.assertEqual((p.mass_fuel, p.thrust_level), (0, 0))

    def test_step_that_runs_the_tank_dry(self):
        p = plane(thrust_level=1, mass_fuel=0.05)
        p.update(0.017)
        self.assertEqual((p.mass_fuel, p.thrust_level), (0, 0))
        self.assertEqual(p.horizontal_speed, 0)  # no thrust acted

    def test_brakes(self):
        p = plane(horizontal_speed=50, brakes=True)
        p.update(0.01)
        p2 = plane(horizontal_speed=50)
        p2.update(0.01)
        self.assertAlmostEqual((p2.horizontal_speed - p.horizontal_speed) / 0.01, 3.7, places=9)
        p = plane(horizontal_speed=-2, brakes=True)
        p.update(0.01)
        self.assertAlmostEqual(p.horizontal_speed, -2 + 0.037 - 0.01 * plane(horizontal_speed=-2).drag() / 68838, places=12)
        p = plane(horizontal_speed=100, altitude=300, brakes=True)
        q = plane(horizontal_speed=100, altitude=300)
        p.update(0.017)
        q.update(0.017)
        self.assertEqual(p.horizontal_speed, q.horizontal_speed)
        p = plane(brakes=True)
        p.update(0.017)
        self.assertEqual(p.horizontal_speed, 0)

    def test_held_brake_alternates_about_zero(self):
        p = plane(horizontal_speed=3, brakes=True)
        signs = []
        for _ in range(300):
            p.update(0.017)
            signs.append(p.horizontal_speed > 0)
        self.assertLess(abs(p.horizontal_speed), 0.07)
        self.assertIn(True, signs[-10:])
        self.assertIn(False, signs[-10:])

    def test_brakes_do_not_hold_full_thrust(self):
        p = plane(horizontal_speed=0.5, brakes=True, thrust_level=1)
        p.update(0.017)
        self.assertAlmostEqual((p.horizontal_speed - 0.5) / 0.017, 1.04, places=2)
        p = plane(brakes=True, thrust_level=1)
        p.update(0.017)
        self.assertGreater(p.position, 0)

    def test_slope_ignores_direction(self):
        a = plane(horizontal_speed=100, vertical_speed=10, altitude=500)
        b = plane(horizontal_speed=-100, vertical_speed=10, altitude=500)
        a.update(0.017)
        b.update(0.017)
        self.assertEqual(a.slope, b.slope)
        self.assertAlmostEqual(a.slope, math.degrees(math.atan(0.1)), places=12)
        self.assertEqual(a.angle_of_attack, -a.slope)


class PilotControls(unittest.TestCase):
    def test_frame_counts(self):
        p = hold(Plane(), ["up"], 167)
        self.assertAlmostEqual(p.thrust_level, 1.002, places=12)
        hold(p, ["up"], 5)
        self.assertAlmostEqual(p.thrust_level, 1.002, places=12)
        p2 = hold(plane(thrust_level=p.thrust_level), ["down"], 250)
        self.assertAlmostEqual(p2.thrust_level, -1.002, places=12)
        hold(p2, ["down"], 3)
        self.assertAlmostEqual(p2.thrust_level, -1.002, places=12)
        p.altitude = 10
        hold(p, ["down"], 167)
        self.assertAlmostEqual(p.thrust_level, -1.5e-16, delta=1e-17)
        hold(p, ["down"], 5)
        self.assertAlmostEqual(p.thrust_level, -1.5e-16, delta=1e-17)
        f = hold(Plane(), ["q"], 626)
        self.assertAlmostEqual(f.flap_deflection, 50.08, places=9)
        hold(f, ["q"], 3)
        self.assertAlmostEqual(f.flap_deflection, 50.08, places=9)
        hold(f, ["a"], 627)
        self.assertAlmostEqual(f.flap_deflection, -0.08, places=9)
        hold(f, ["a"], 3)
        self.assertAlmostEqual(f.flap_deflection, -0.08, places=9)

    def test_thrust_pairs_and_small_settings(self):
        air = hold(plane(thrust_level=0.5, altitude=10), ["up", "down"], 10)
        self.assertAlmostEqual(air.thrust_level, 0.5, places=12)
        ground = hold(plane(thrust_level=0.5), ["up", "down"], 10)
        self.assertAlmostEqual(ground.thrust_level, 0.44, places=12)
        deep = hold(plane(thrust_level=-0.5), ["up", "down"], 10)
        self.assertAlmostEqual(deep.thrust_level, -0.5, places=12)
        self.assertAlmostEqual(hold(plane(thrust_level=0.003, altitude=5), ["down"], 4).thrust_level, -0.003, places=15)
        self.assertAlmostEqual(hold(plane(thrust_level=0.003), ["down"], 1).thrust_level, -0.009, places=15)
        rev = hold(plane(thrust_level=-0.6, altitude=5), ["down"], 10)
        self.assertEqual(rev.thrust_level, -0.6)
        hold(rev, ["up"], 1)
        self.assertAlmostEqual(rev.thrust_level, -0.594, places=15)

    def test_pitch_keys(self):
        p = hold(Plane(), ["left"], 10)
        self.assertAlmostEqual(p.pitch, 0.4, places=12)
        hold(p, ["right", "left"], 10)
        self.assertAlmostEqual(p.pitch, 0.4, places=12)
        hold(p, ["right"], 20)
        self.assertAlmostEqual(p.pitch, -0.4, places=12)  # no limit in the controls

    def test_gear(self):
        c = Controls()
        p = Plane()
        p.altitude = 100
        changes = []
        for f in range(1, 60):
            before = p.gear_down
            c.apply(p, {"w"}, f)
            if p.gear_down != before:
                changes.append(f)
        self.assertEqual(changes, [16, 32, 48])
        # on the ground the gear only comes down, and the spacing restarts
        c = Controls()
        p = plane(gear_down=False)
        c.apply(p, {"w"}, 15)
        self.assertFalse(p.gear_down)
        c.apply(p, {"w"}, 16)
        self.assertTrue(p.gear_down)
        self.assertEqual(c.last_frame, 16)
        c.apply(p, {"w"}, 32)
        self.assertEqual(c.last_frame, 32)
        self.assertTrue(p.gear_down)

    def test_held_switches(self):
        p = Plane()
        Controls().apply(p, {"s", "d"}, 1)
        self.assertTrue(p.spoilers and p.brakes)
        Controls().apply(p, set(), 2)
        self.assertFalse(p.spoilers or p.brakes)


class RunwayQueries(unittest.TestCase):
    def test_airport_numbers(self):
        cases = ((0, 1), (3500, 1), (3500.5, 0), (8000, 2), (11500, 2), (-100, 1),
                 (-9000, 2), (-3600, 0), (5000, 0), (121000, 7), (123500.1, 0), (60000, 4))
        for position, number in cases:
            self.assertEqual(landed_on_airport(position), number, position)

    def test_next_runway(self):
        cases = ((0, 8000), (5000, 3000), (119999.5, 0.5), (8000, 32000), (-250, 250),
                 (121000, None), (120000, None))
        for position, distance in cases:
            self.assertEqual(nearest_runway_distance(position), distance, position)


class Mission(unittest.TestCase):
    def test_objective_tests(self):
        takeoff, altitude, landing = objective_tests(2000)
        self.assertFalse(takeoff(plane(altitude=40)))
        self.assertTrue(takeoff(plane(altitude=40.0001)))
        self.assertTrue(altitude(plane(altitude=2000)))
        self.assertFalse(altitude(plane(altitude=1999.999)))
        self.assertFalse(landing(plane(position=9000, horizontal_speed=5)))
        self.assertTrue(landing(plane(position=9000, horizontal_speed=-4.99)))
        self.assertTrue(landing(plane(position=9000, horizontal_speed=1, altitude=900)))
        self.assertFalse(landing(plane(position=1000, horizontal_speed=0)))

    def test_target_rounding(self):
        self.assertEqual([round_target(n) for n in (1049, 1050, 1051, 1150, 2850, 2950)],
                         [1000, 1000, 1100, 1200, 2800, 3000])

    def test_first_frame_and_standing(self):
        rows = run_script([(5, frozenset(), 17)], 1000)
        self.assertEqual(len(rows), 5)
        first = rows[0]
        self.assertEqual((first["frame"], first["airport"], first["next_runway"], first["end"]),
                         (1, 1, 8000, ""))
        self.assertEqual((first["takeoff"], first["altitude_reached"], first["landed"]), (0, 0, 0))

    def test_tail_strike_ends_in_frame_188(self):
        rows = run_script([(10000, frozenset({"left"}), 17)], 1000)
        self.assertEqual(len(rows), 188)
        self.assertEqual((rows[-1]["end"], rows[-1]["crashed"]), ("crashed", 1))

    def test_rolling_off_runway(self):
        rows = run_script([(100000, frozenset({"up"}), 17)], 1000)
        last = rows[-1]
        self.assertEqual(last["end"], "outside_runway")
        self.assertGreater(last["position"], 3500)
        self.assertLessEqual(rows[-2]["position"], 3500)

    def test_reverse_rolls_back_until_beyond_runway(self):
        rows = run_script([(100000, frozenset({"down"}), 17)], 1000)
        last = rows[-1]
        self.assertEqual(last["end"], "outside_runway")
        self.assertLess(last["position"], -3500)
        self.assertGreaterEqual(rows[-2]["position"], -3500)
        self.assertEqual(last["next_runway"], -last["position"])

    def test_crash_wins_over_off_runway(self):
        rows = run_script([(1, frozenset(), 5000)], 1000)
        self.assertEqual(rows[-1]["end"], "crashed")


class ScriptReader(unittest.TestCase):
    def test_statements(self):
        s = parse_script("# comment\n\ttarget 1200  # trailing\nseed 18446744073709551615\n"
                         "\n3 UP left\ndt 100\n2 -\n1 w S d Q a DOWN right\n")
        self.assertEqual((s.target, s.seed), (1200, 2 ** 64 - 1))
        self.assertEqual(s.segments, [
            (3, frozenset({"up", "left"}), 17, 5),
            (2, frozenset(), 100, 7),
            (1, frozenset({"w", "s", "d", "q", "a", "down", "right"}), 100, 8)])

    def test_errors_name_their_line(self):
        bad = {
            "5 up x\n": 1, "1 up\n5 - up\n": 2, "target 1000\ntarget 2000\n": 2,
            "target 1050\n": 1, "dt 0\n": 1, "1 up\ntarget 1000\n": 2, "dt 10001\n": 1,
            "target 900\n": 1, "0 up\n": 1, "10000001 up\n": 1, "fly 3\n": 1,
            "5\n": 1, "seed -1\n": 1, "seed 18446744073709551616\n": 1, "dt x\n": 1,
            "2 up\nseed 4\n": 2, "SEED 4\n": 1, "Target 1000\n": 1,
        }
        for text, line in bad.items():
            with self.assertRaises(ScriptError, msg=text) as caught:
                parse_script(text)
            self.assertEqual(caught.exception.line, line, text)


if __name__ == "__main__":
    unittest.main()
