/*
 * Builds the flight's goals as tests on the plane's state, latches each one when it is met, and
 * separately judges whether a frame ends the flight in failure. The target altitude is fixed when
 * the tests are built, so its text and its test agree.
 */
#include "world/objectives.h"

#include <cmath>

#include "flight/plane.h"
#include "world/random.h"
#include "world/world.h"

// For values from 0 up: 1250 has 12 hundreds below it, an even count, and stays at 1200, while
// 1350 goes up to 1400.
int round_to_hundred(int value) {
    const int below = value / 100 * 100;
    const int rest = value - below;
    if (rest < 50) return below;
    if (rest > 50) return below + 100;
    return (below / 100) % 2 == 0 ? below : below + 100;
}

Objectives make_objectives(int target_altitude) {
    Objectives o;
    o.target_altitude = target_altitude;
    o.objectives = {"Takeoff from the airport", "Reach an altitude of " + std::to_string(target_altitude) + " m",
                    "Land on an airport"};
    o.conditions[0] = [](const Plane& p) { return p.altitude > TAKEOFF_ALTITUDE; };
    o.conditions[1] = [target_altitude](const Plane& p) { return p.altitude >= target_altitude; };
    // Any airport but the one the flight starts from, at whatever altitude.
    o.conditions[2] = [](const Plane& p) {
        // 0 means no airport and 1 the starting one. The absolute value makes a fast backward roll
        // fail too.
        return landed_on_airport(p) > 1 && std::abs(p.horizontal_speed) < LANDED_SPEED;
    };
    return o;
}

Objectives setup_objectives(Random& random) {
    const int drawn = static_cast<int>(random.uniform(MIN_TARGET_ALTITUDE, MAX_TARGET_ALTITUDE));
    return make_objectives(round_to_hundred(drawn));
}

bool check_objective(Objectives& objectives, int n, const Plane& plane) {
    // n must be 0 to 2, as it indexes the arrays directly.
    auto& test = objectives.conditions[static_cast<std::size_t>(n)];
    if (!test(plane)) return false;
    test = [](const Plane&) { return true; };
    objectives.met[static_cast<std::size_t>(n)] = true;
    return true;
}

GameEnd end_check(const Plane& plane) {
    if (plane.crashed) return GameEnd::crashed;
    // Only an altitude of exactly 0 counts as being on the ground.
    if (plane.altitude == 0 && landed_on_airport(plane) == 0) return GameEnd::outside_runway;
    return GameEnd::none;
}
