#include "aids/approach_watch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "aids/landing_aids.h"
#include "flight/plane.h"
#include "world/world.h"

namespace {

// The range shows this much more than the distance to the aim point, and
// than the 3° path's reach from the present altitude.
constexpr double AIM_POINT_MARGIN = 1.2;
constexpr double PATH_MARGIN = 1.25;
// Slower than this (m/s) over the ground, the path has no angle to speak of.
constexpr double SLOWEST_PATH = 1;

// The share of the way to a new value that a frame of dt seconds goes, with
// the time constant tau.
double eased(double dt, double tau) { return 1 - std::exp(-std::max(dt, 0.0) / tau); }

}  // namespace

ApproachWatch watch_of(const Plane& plane) {
    ApproachWatch watch;
    watch.started = true;
    watch.horizontal_speed = plane.horizontal_speed;
    watch.vertical_speed = plane.vertical_speed;
    watch.range = vsd_range_wanted(plane);
    return watch;
}

void watch_approach(ApproachWatch& watch, const Plane& plane, double dt, long frame) {
    if (!watch.started || frame != watch.frame + 1) {
        watch = watch_of(plane);
        watch.frame = frame;
        return;
    }
    watch.frame = frame;
    const double path = eased(dt, PATH_SMOOTHING);
    watch.horizontal_speed += (plane.horizontal_speed - watch.horizontal_speed) * path;
    // On the ground the path is the ground's: nothing left to smooth.
    watch.vertical_speed =
        plane.altitude <= 0 ? 0 : watch.vertical_speed + (plane.vertical_speed - watch.vertical_speed) * path;
    // The range eases by ratios, so 20 km and 1.5 km change alike.
    const double wanted = vsd_range_wanted(plane);
    watch.range *= std::pow(wanted / watch.range, eased(dt, RANGE_SMOOTHING));
}

std::optional<double> predicted_touchdown(const ApproachWatch& watch, const Plane& plane) {
    // Climbing, whatever the smoothed path still says, no touchdown lies ahead.
    if (plane.altitude <= 0 || plane.vertical_speed >= 0 || !(watch.horizontal_speed > SLOWEST_PATH))
        return std::nullopt;
    if (!(-watch.vertical_speed * PREDICTION_SECONDS >= plane.altitude)) return std::nullopt;
    return plane.position + plane.altitude * watch.horizontal_speed / -watch.vertical_speed;
}

double vsd_range_wanted(const Plane& plane) {
    const double slope = std::tan(GLIDE_PATH_DEGREES * std::numbers::pi / 180);
    double wanted = PATH_MARGIN * std::max(plane.altitude, 0.0) / slope;
    // The aim point of the next runway that starts ahead, while it is in reach.
    for (int airport = 1; airport <= static_cast<int>(AIRPORTS.size()); ++airport) {
        const double ahead = aim_point(airport) - plane.position;
        if (AIRPORTS[static_cast<std::size_t>(airport - 1)] <= plane.position) continue;
        if (AIM_POINT_MARGIN * ahead <= VSD_LONGEST_RANGE) wanted = std::max(wanted, AIM_POINT_MARGIN * ahead);
        break;
    }
    return std::clamp(wanted, VSD_SHORTEST_RANGE, VSD_LONGEST_RANGE);
}
