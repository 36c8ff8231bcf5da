"""Second, independent Python model of the game's rules.

Written from the design documents only, never from the C++ sources, so that
flightsim-replay can be checked against it frame by frame.  Standard library
only.

Contents: the aircraft record with its atmosphere, coefficients, forces and
flight step; the pilot controls; the world's runway queries; the objectives
and end checks; a reader for flight scripts; and `run_script`, which flies a
parsed script and returns rows with the same columns as the replay CSV.
"""

import math

# --- physical constants -------------------------------------------------------

SPEED_SOUND = 340.3
GRAVITATION = 9.81
AIR_DENSITY_SEA_LEVEL = 1.225

# --- world --------------------------------------------------------------------

AIRPORTS = (0, 8000, 40000, 60000, 80000, 100000, 120000)
RUNWAY_LENGTH = 3500


def landed_on_airport(position):
    """Number (from 1) of the airport whose runway holds |position|, else 0."""
    p = abs(position)
    for number, start in enumerate(AIRPORTS, 1):
        if p >= start and p <= start + RUNWAY_LENGTH:
            return number
    return 0


def nearest_runway_distance(position):
    """Distance to the nearest runway start strictly ahead, or None."""
    ahead = [start - position for start in AIRPORTS if start - position > 0]
    return min(ahead) if ahead else None


# --- aircraft -----------------------------------------------------------------


class Plane:
    # fixed parameters
    height = 18.5
    length = 73.9
    front_surface = 12.6
    wings_surface = 118.8
    engines = 2
    engine_thrust = 170000.0
    max_speed = 0.92 * SPEED_SOUND
    critic_match = 0.78
    friction_coefficient = 0.02
    critical_crash_energy = 1323000.0
    tail_strike_pitch = 7.5
    mass_aircraft = 57230.0
    thrust_specific_fuel_consumption = 1.8e-05
    braking_deceleration = 3.7

    def __init__(self):
        self.vertical_speed = 0.0
        self.horizontal_speed = 0.0
        self.altitude = 0.0
        self.position = 0.0
        self.slope = 0.0
        self.angle_of_attack = 0.0
        self.pitch = 0.0
        self.thrust_level = 0.0
        self.gear_down = True
        self.flap_deflection = 0.0
        self.spoilers = False
        self.brakes = False
        self.mass_fuel = 11608.0
        self.crashed = False
        # The air's velocity over the ground (docs/weather.md): lift, drag,
        # the Mach effects and the angle of attack work from the velocity
        # through the air.  Zero in still air.
        self.wind_horizontal = 0.0
        self.wind_vertical = 0.0
        self.air_slope = 0.0
        # The vertical speed of the last ground contact, as the hard-landing test saw it.
        self.contact_vertical_speed = None

    # atmosphere and kinematics

    def mass(self):
        return self.mass_aircraft + self.mass_fuel

    def air_rarefaction_factor(self):
        return math.exp(-9.33e-05 * self.altitude)

    def air_density(self):
        return AIR_DENSITY_SEA_LEVEL * self.air_rarefaction_factor()

    @staticmethod
    def match(speed):
        return speed / SPEED_SOUND

    def collinear_speed(self):
        return math.sqrt(self.horizontal_speed ** 2 + self.vertical_speed ** 2)

    def air_horizontal(self):
        return self.horizontal_speed - self.wind_horizontal

    def air_vertical(self):
        return self.vertical_speed - self.wind_vertical

    def airspeed(self):
        return math.sqrt(self.air_horizontal() ** 2 + self.air_vertical() ** 2)

    # coefficients

    def drag_coefficient(self):
        d = self.flap_deflection
        cdrag_min = 0.012 * (7.867 - 0.377 * d + 0.046 * d ** 2 - 0.000688 * d ** 3)
        cdrag = cdrag_min + (0.02 * self.angle_of_attack) ** 2
        m = self.match(self.airspeed())
        if m < self.critic_match:
            return cdrag / math.sqrt(1 - m ** 2)
        return (15 * cdrag * (m - self.critic_match)
                + cdrag / math.sqrt(1 - self.critic_match ** 2))

    def lift_coefficient(self):
        d = self.flap_deflection
        clift_max = 0.317 * (3.702 + 0.159 * d - 0.00317 * d ** 2 + 2.15e-05 * d ** 3) - 0.2
        a = abs(self.angle_of_attack)
        if a < 15:
            clift = (a / 15) * clift_max
        elif a < 20:
            clift = (1 - (a - 15) / 15) * clift_max
        else:
            clift = 0.0
        m = self.match(self.air_horizontal())
        m_d = self.critic_match + (1 - self.critic_match) / 4
        if m <= self.critic_match:
            return clift
        if m <= m_d:
            return clift + 0.1 * (m - self.critic_match)
        return clift + 0.1 * (m_d - self.critic_match) - 0.8 * (m - m_d)

    def wheels_drag(self):
        return 1.333 if self.gear_down else 1.0

    # forces

    def drag(self):
        a = math.radians(self.angle_of_attack)
        drag_surface = self.front_surface * math.cos(a) + self.wings_surface * math.sin(a)
        spoilers_drag_factor = 2.5 if self.spoilers else 1.0
        return (self.wheels_drag() * 0.5 * self.air_density() * self.drag_coefficient()
                * drag_surface * self.airspeed() ** 2 * spoilers_drag_factor)

    def lift(self):
        a = math.radians(self.angle_of_attack)
        lift_surface = self.front_surface * math.sin(a) + self.wings_surface * math.cos(a)
        spoilers_lift_factor = 0.5 if self.spoilers else 1.0
        return (0.5 * self.air_density() * self.lift_coefficient() * lift_surface
                * self.air_horizontal() ** 2 * spoilers_lift_factor)

    def thrust(self):
        return (self.thrust_level * self.engines * self.engine_thrust
                * self.air_rarefaction_factor())

    def weight(self):
        return self.mass() * GRAVITATION

    def friction_wheels(self):
        if self.gear_down and self.altitude == 0 and self.horizontal_speed > 0:
            return self.friction_coefficient * self.weight()
        return 0.0

    def horizontal_force(self):
        theta = math.radians(self.pitch)
        gamma = math.radians(self.air_slope)
        return (math.cos(theta) * self.thrust() - math.cos(gamma) * self.drag()
                - math.sin(theta) * self.lift() - self.friction_wheels())

    def vertical_force(self):
        theta = math.radians(self.pitch)
        gamma = math.radians(self.air_slope)
        return (math.sin(theta) * self.thrust() - math.sin(gamma) * self.drag()
                + math.cos(theta) * self.lift() - self.weight())

    # flight step

    def update(self, dt):
        entry_altitude = self.altitude
        entry_horizontal_speed = self.horizontal_speed

        # Reverse thrust burns fuel by the size of the thrust, never adds any.
        fuel_consumption = self.thrust_specific_fuel_consumption * abs(self.thrust()) * dt
        self.mass_fuel -= fuel_consumption
        if self.mass_fuel <= 0:
            self.mass_fuel = 0.0
            self.thrust_level = 0.0

        speed = self.collinear_speed()
        if speed > 0:
            self.slope = math.degrees(math.asin(self.vertical_speed / speed))
        else:
            self.slope = 0.0
        air = self.airspeed()
        self.air_slope = math.degrees(math.asin(self.air_vertical() / air)) if air > 0 else 0.0
        self.angle_of_attack = self.pitch - self.air_slope

        horizontal_acceleration = self.horizontal_force() / self.mass()
        vertical_acceleration = self.vertical_force() / self.mass()

        if self.brakes and entry_altitude == 0:
            if entry_horizontal_speed > 0:
                horizontal_acceleration -= self.braking_deceleration
            elif entry_horizontal_speed < 0:
                horizontal_acceleration += self.braking_deceleration

        self.horizontal_speed += horizontal_acceleration * dt
        self.vertical_speed += vertical_acceleration * dt
        self.position += self.horizontal_speed * dt
        self.altitude += self.vertical_speed * dt

        if self.altitude < 0 and self.vertical_speed < 0:
            self.contact_vertical_speed = self.vertical_speed
            kinetic_energy = 0.5 * self.mass() * self.vertical_speed ** 2
            if kinetic_energy > self.critical_crash_energy:
                self.crashed = True
            self.altitude = 0.0
            self.vertical_speed = 0.0

        if self.altitude == 0 and self.pitch > self.tail_strike_pitch:
            self.crashed = True
        if self.airspeed() > self.max_speed:
            self.crashed = True
        if self.altitude == 0 and self.pitch < 0:
            self.pitch = 0.0
        if self.altitude == 0 and self.pitch > self.tail_strike_pitch:
            self.pitch = self.tail_strike_pitch


# --- pilot controls -------------------------------------------------------------

KEYS = ("up", "down", "left", "right", "w", "s", "d", "q", "a")


class Controls:
    """The controls step with its own state: the frame of the last gear action."""

    def __init__(self):
        self.last_frame = 0

    def apply(self, plane, keys, frame):
        if "up" in keys and plane.thrust_level < 1:
            plane.thrust_level += 0.006
        if "down" in keys:
            if plane.thrust_level > 0:
                plane.thrust_level -= 0.006
            if plane.altitude == 0 and plane.thrust_level > -1:
                plane.thrust_level -= 0.006
        if "right" in keys:
            plane.pitch -= 0.04
        if "left" in keys:
            plane.pitch += 0.04
        if "w" in keys and frame - self.last_frame > 15:
            if plane.gear_down and plane.altitude > 0:
                plane.gear_down = False
            else:
                plane.gear_down = True
            self.last_frame = frame
        plane.spoilers = "s" in keys
        plane.brakes = "d" in keys
        if "q" in keys and plane.flap_deflection < 50:
            plane.flap_deflection += 0.08
        if "a" in keys and plane.flap_deflection > 0:
            plane.flap_deflection -= 0.08


# --- objectives and end checks ----------------------------------------------------


def round_target(drawn):
    """Round a drawn whole number to a multiple of 100, halves to even."""
    return int(round(drawn / 100)) * 100


def objective_tests(target_altitude):
    return (
        lambda p: p.altitude > 40,
        lambda p: p.altitude >= target_altitude,
        lambda p: landed_on_airport(p.position) > 1 and abs(p.horizontal_speed) < 5,
    )


def end_check(plane):
    if plane.crashed:
        return "crashed"
    if plane.altitude == 0 and landed_on_airport(plane.position) == 0:
        return "outside_runway"
    return ""


# --- weather -------------------------------------------------------------------
#
# docs/weather.md: the wind given at 10 m grows with height by the log law
# ln(h / z0) / ln(10 / z0), z0 = 0.03 m, up to 600 m and is steady above; a
# wind from ahead blows against the flight.  The aircraft meets it at its
# wings, 4 m above its wheels.

WEATHER_COLUMNS = ("airspeed", "wind_horizontal", "wind_vertical")
ROUGHNESS_LENGTH = 0.03
SURFACE_LAYER_TOP = 600.0
WING_HEIGHT = 4.0


def steady_wind(wind_at_10_m, altitude):
    """The horizontal wind (along the flight) the aircraft meets at `altitude`."""
    h = altitude + WING_HEIGHT
    if h <= ROUGHNESS_LENGTH:
        return 0.0
    share = math.log(min(h, SURFACE_LAYER_TOP) / ROUGHNESS_LENGTH) / math.log(10 / ROUGHNESS_LENGTH)
    return -wind_at_10_m * share


# --- flight scripts --------------------------------------------------------------

COLUMNS = (
    "frame", "dt", "thrust_level", "pitch", "flap_deflection", "gear_down",
    "spoilers", "brakes", "position", "altitude", "horizontal_speed",
    "vertical_speed", "slope", "angle_of_attack", "mass_fuel", "crashed",
    "airport", "next_runway", "takeoff", "altitude_reached", "landed", "end",
)


class ScriptError(Exception):
    def __init__(self, line, message):
        super().__init__("%d: %s" % (line, message))
        self.line = line
        self.message = message


def _whole(token, low, high, line, what):
    if not token.isdigit():
        raise ScriptError(line, "%s is not a whole number: %r" % (what, token))
    value = int(token)
    if not low <= value <= high:
        raise ScriptError(line, "%s out of range %d..%d: %d" % (what, low, high, value))
    return value


class Script:
    """A read flight script: target, seed and segments (n_frames, keys, dt_ms, line)."""

    def __init__(self, target=None, seed=None, segments=()):
        self.target = target
        self.seed = seed
        self.segments = list(segments)


def parse_script(text):
    """Read a flight script; raises ScriptError(line, message) on a bad one."""
    script = Script()
    dt_ms = 17
    for number, raw in enumerate(text.split("\n"), 1):
        tokens = raw.split("#", 1)[0].split()
        if not tokens:
            continue
        word = tokens[0]  # statement words are lower case; only keys take any case
        if word == "dt":
            if len(tokens) != 2:
                raise ScriptError(number, "dt takes one number")
            dt_ms = _whole(tokens[1], 1, 10000, number, "dt")
        elif word in ("target", "seed"):
            if script.segments:
                raise ScriptError(number, "%s after the first frame line" % word)
            if len(tokens) != 2:
                raise ScriptError(number, "%s takes one number" % word)
            if getattr(script, word) is not None:
                raise ScriptError(number, "repeated %s" % word)
            if word == "target":
                value = _whole(tokens[1], 1000, 3000, number, "target")
                if value % 100:
                    raise ScriptError(number, "target not a multiple of 100")
            else:
                value = _whole(tokens[1], 0, 2 ** 64 - 1, number, "seed")
            setattr(script, word, value)
        elif word.isdigit():
            frames = _whole(word, 1, 10000000, number, "frame count")
            keys = [k.lower() for k in tokens[1:]]
            if not keys:
                raise ScriptError(number, "no keys")
            if keys == ["-"]:
                held = frozenset()
            else:
                for k in keys:
                    if k not in KEYS:
                        raise ScriptError(number, "unknown key %r" % k)
                held = frozenset(keys)
            script.segments.append((frames, held, dt_ms, number))
        else:
            raise ScriptError(number, "unknown statement %r" % tokens[0])
    return script


class Game:
    """The game's rules as a replay runs them: one call of `frame` per frame."""

    def __init__(self, target_altitude):
        self.plane = Plane()
        self.controls = Controls()
        self.tests = objective_tests(target_altitude)
        self.met = [False, False, False]
        self.frame_counter = 0
        self.ended = ""

    def frame(self, keys, dt_ms, wind=None):
        """Run one frame holding `keys`; returns the CSV row as a dict.

        `wind`, when given, is called with the frame's number and the aircraft
        before its step and gives the wind (horizontal, vertical) of the step;
        the row then has the weather's columns too."""
        plane = self.plane
        dt = dt_ms / 1000
        self.frame_counter += 1
        self.controls.apply(plane, keys, self.frame_counter)
        if wind is not None:
            plane.wind_horizontal, plane.wind_vertical = wind(self.frame_counter, plane)
        plane.update(dt)
        end = end_check(plane)
        for n in range(3):
            if self.met[n] or self.tests[n](plane):
                self.met[n] = True
        if not end and all(self.met):
            end = "success"
        self.ended = end
        row = {
            "frame": self.frame_counter,
            "dt": dt,
            "thrust_level": plane.thrust_level,
            "pitch": plane.pitch,
            "flap_deflection": plane.flap_deflection,
            "gear_down": int(plane.gear_down),
            "spoilers": int(plane.spoilers),
            "brakes": int(plane.brakes),
            "position": plane.position,
            "altitude": plane.altitude,
            "horizontal_speed": plane.horizontal_speed,
            "vertical_speed": plane.vertical_speed,
            "slope": plane.slope,
            "angle_of_attack": plane.angle_of_attack,
            "mass_fuel": plane.mass_fuel,
            "crashed": int(plane.crashed),
            "airport": landed_on_airport(plane.position),
            "next_runway": nearest_runway_distance(plane.position),
            "takeoff": int(self.met[0]),
            "altitude_reached": int(self.met[1]),
            "landed": int(self.met[2]),
            "end": end,
        }
        if wind is not None:
            row["airspeed"] = plane.airspeed()
            row["wind_horizontal"] = plane.wind_horizontal
            row["wind_vertical"] = plane.wind_vertical
        return row


def run_script(segments, target_altitude, wind=None):
    """Fly the segments [(n_frames, keys, dt_ms[, line]), ...] from start-up.

    Returns one dict per frame with the replay CSV's columns (reals as floats,
    booleans as 0/1, next_runway None when no runway start lies ahead), plus
    'line': the script line of the frame statement when the segment has one.
    Stops after the frame that ends the game.  `wind` as for Game.frame.
    """
    game = Game(target_altitude)
    rows = []
    for segment in segments:
        n_frames, keys, dt_ms = segment[0], segment[1], segment[2]
        line = segment[3] if len(segment) > 3 else None
        for _ in range(n_frames):
            row = game.frame(keys, dt_ms, wind)
            row["line"] = line
            rows.append(row)
            if game.ended:
                return rows
    return rows


def run_text(text):
    """Parse a script (which must set its target) and fly it."""
    script = parse_script(text)
    if script.target is None:
        raise ValueError("the model needs a `target M` line")
    return run_script(script.segments, script.target)
