#include "flight/limits.h"

#include <cmath>

#include "flight/plane.h"

double crash_sink_rate(const Plane& plane) { return std::sqrt(2 * plane.critical_crash_energy / plane.mass()); }

namespace {

// On the ground the flight path is level, so the angle of attack is the pitch.
// The speed is through the air, so the wind is left out: in a headwind the
// aircraft lifts off at the same airspeed, sooner over the ground.
bool lifts_off(Plane rolling, double speed) {
    rolling.horizontal_speed = speed;
    rolling.wind_horizontal = 0;
    rolling.wind_vertical = 0;
    return rolling.vertical_force() > 0;
}

}  // namespace

std::optional<double> lift_off_speed(const Plane& plane, double pitch) {
    Plane rolling = plane;
    rolling.altitude = 0;
    rolling.vertical_speed = 0;
    rolling.slope = 0;
    rolling.air_slope = 0;
    rolling.pitch = pitch;
    rolling.angle_of_attack = pitch;
    double low = 0;
    double high = plane.max_speed;
    if (!lifts_off(rolling, high)) return std::nullopt;
    if (lifts_off(rolling, low)) return low;
    // Lift grows with the speed; halving to a millimetre per second is plenty.
    while (high - low > 1e-3) {
        const double mid = (low + high) / 2;
        (lifts_off(rolling, mid) ? high : low) = mid;
    }
    return high;
}
