#include "core/challenges.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "flight/plane.h"
#include "world/world.h"

namespace {

// The approach of "How to fly": gear down, flaps 30, thrust 32.4 % (54 steps
// up from idle) and the nose at 3.08 degrees hold about 118 m/s while sinking
// about 6 m/s, a path of 3 degrees.
constexpr double APPROACH_SPEED = 118;
constexpr double APPROACH_SINK = -6.0;
constexpr double APPROACH_THRUST = 0.324;
constexpr double APPROACH_PITCH = 3.08;
constexpr double APPROACH_FLAPS = 30;
constexpr double FULL_TANK = 11608;

// The weather challenges' skies. The gusty approach's wind is the handbook's
// moderate turbulence (0.1 of a 30 knot wind at 20 ft) in a 12 m/s headwind;
// the tailwind blows steadily from behind at 8 m/s. Their starts hold the
// approach's 118 m/s through the air: the ground speed is that less the wind
// at the start's height (log law, see weather/wind_profile.h).
constexpr WeatherSettings GUSTY_SKY{12, 1.54, std::nullopt};
constexpr WeatherSettings TAILWIND_SKY{-8, 0, std::nullopt};
// A microburst 4 km before airport 3's runway, across the final approach: a
// 1.5 km downdraft radius, its outflow up to 20 m/s, no steady wind. Its
// outflow already blows 7 m/s from ahead at the start, 4 km before its core.
constexpr Microburst FINAL_BURST{AIRPORTS[2] - 4000, 1500, 20, 600, 30};
constexpr WeatherSettings SHEAR_SKY{0, 0, FINAL_BURST};

}  // namespace

// Airport 2's runway starts only 8 km from the start, so the long approach is
// flown to airport 3. The clean aircraft glides about 6 m for each metre of
// height, so the dead-stick start is 13 km out from 2500 m: it reaches the
// runway with height to spare for the gear and the flare.
const std::array<Challenge, CHALLENGE_COUNT> CHALLENGES = {{
    {CHALLENGE_NAMES[0].data(),
     "15 km before airport 3's runway at 800 m: gear down, flaps 30, 118 m/s, on a 3 degree path", 3,
     AIRPORTS[2] - 15000, 800, APPROACH_SPEED, APPROACH_SINK, APPROACH_THRUST, APPROACH_PITCH, APPROACH_FLAPS, true,
     FULL_TANK, {}},
    {CHALLENGE_NAMES[1].data(), "3 km before airport 2's runway at 160 m: gear down, flaps 30, 118 m/s", 2,
     AIRPORTS[1] - 3000, 160, APPROACH_SPEED, APPROACH_SINK, APPROACH_THRUST, APPROACH_PITCH, APPROACH_FLAPS, true,
     FULL_TANK, {}},
    {CHALLENGE_NAMES[2].data(), "13 km before airport 3's runway at 2500 m, tank empty, clean: land without thrust", 3,
     AIRPORTS[2] - 13000, 2500, 140, -21, 0, -2, 0, false, 0, {}},
    {CHALLENGE_NAMES[3].data(), "at rest on the first runway: take off, and land on airport 2's runway", 2, 0, 0, 0, 0,
     0, 0, 0, true, FULL_TANK, {}},
    {CHALLENGE_NAMES[4].data(),
     "4 km before airport 2's runway at 220 m in a 12 m/s headwind with moderate gusts: flaps 30, 118 m/s airspeed",
     2, AIRPORTS[1] - 4000, 220, 100, -5.2, APPROACH_THRUST, APPROACH_PITCH, APPROACH_FLAPS, true, FULL_TANK,
     GUSTY_SKY},
    {CHALLENGE_NAMES[5].data(),
     "3 km before airport 2's runway at 160 m, an 8 m/s tailwind: the runway is shorter than it looks", 2,
     AIRPORTS[1] - 3000, 160, 130, -6.8, APPROACH_THRUST, APPROACH_PITCH, APPROACH_FLAPS, true, FULL_TANK,
     TAILWIND_SKY},
    {CHALLENGE_NAMES[6].data(),
     "8 km before airport 3's runway at 420 m, a microburst across the final: fly through it or go around", 3,
     AIRPORTS[2] - 8000, 420, 111, APPROACH_SINK, APPROACH_THRUST, APPROACH_PITCH, APPROACH_FLAPS, true, FULL_TANK,
     SHEAR_SKY},
}};

const Challenge* find_challenge(std::string_view name) {
    const auto it =
        std::find_if(CHALLENGES.begin(), CHALLENGES.end(), [&](const Challenge& c) { return name == c.name; });
    return it == CHALLENGES.end() ? nullptr : &*it;
}

std::string challenge_list() {
    std::string out;
    for (const Challenge& c : CHALLENGES) {
        std::string name = c.name;
        name.resize(std::max<std::size_t>(name.size() + 1, 12), ' ');
        out += name + c.description + "\n";
    }
    return out;
}

void set_challenge_state(Plane& plane, const Challenge& c) {
    plane.position = c.position;
    plane.altitude = c.altitude;
    plane.horizontal_speed = c.horizontal_speed;
    plane.vertical_speed = c.vertical_speed;
    plane.thrust_level = c.thrust_level;
    plane.pitch = c.pitch;
    plane.flap_deflection = c.flap_deflection;
    plane.gear_down = c.gear_down;
    plane.spoilers = false;
    plane.brakes = false;
    plane.mass_fuel = c.mass_fuel;
    plane.crashed = false;
    plane.last_step = StepEvents{};
    const double speed = plane.collinear_speed();
    plane.slope =
        speed > 0 ? std::asin(std::clamp(plane.vertical_speed / speed, -1.0, 1.0)) * 180 / std::numbers::pi : 0;
    plane.air_slope = plane.slope;
    plane.angle_of_attack = plane.pitch - plane.slope;
}

Objectives challenge_objectives(const Challenge& challenge, int target_altitude) {
    // Only the landing is shown and asked for; the other two stay unmet.
    Objectives o = make_objectives(target_altitude);
    const int airport = challenge.airport;
    o.first_shown = 2;
    o.objectives[2] = "Land and stop on airport " + std::to_string(airport) + "'s runway";
    o.conditions[0] = [](const Plane&) { return true; };
    o.conditions[1] = [](const Plane&) { return true; };
    o.conditions[2] = [airport](const Plane& p) {
        return landed_on_airport(p) == airport && std::abs(p.horizontal_speed) < LANDED_SPEED;
    };
    return o;
}
