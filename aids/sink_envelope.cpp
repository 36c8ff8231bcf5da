#include "aids/sink_envelope.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "flight/constants.h"
#include "flight/controls.h"
#include "flight/limits.h"
#include "flight/plane.h"

namespace {

// The flare is followed in steps this long (s), for at most this long.
constexpr double FLARE_STEP = 0.01;
constexpr double LONGEST_FLARE = 30;
// Below this airspeed (m/s) there is no lift worth a flare.
constexpr double SLOWEST_FLARE = 1;

double degrees(double radians) { return radians * 180 / std::numbers::pi; }

}  // namespace

double lift_per_degree(const Plane& plane) {
    // The same aircraft with the nose a degree higher and its path as it is.
    Plane raised = plane;
    raised.pitch += 1;
    raised.angle_of_attack += 1;
    return (raised.vertical_force() - plane.vertical_force()) / plane.mass();
}

double flare_height(const Plane& plane, double frame_seconds, double to_sink) {
    const double sink = -plane.vertical_speed;
    if (sink <= to_sink) return 0;
    const double speed = plane.airspeed_horizontal();
    const double per_degree = lift_per_degree(plane);
    if (speed < SLOWEST_FLARE || !(per_degree > 0) || !(frame_seconds > 0))
        return std::numeric_limits<double>::infinity();
    const double pitch_rate = PITCH_STEP / frame_seconds;  // degrees a second
    // The angle of attack may grow only to the stall: past it the lift
    // falls; and the nose may come up only to the tail-strike pitch, which
    // the wheels must meet the ground below.
    const double room = std::max(0.0, STALL_ANGLE - plane.angle_of_attack);
    const double rise = std::max(0.0, plane.tail_strike_pitch - plane.pitch);
    // The nose comes up at the pitch rate; the path follows it as the sink
    // rate falls, which takes back from the angle of attack what it turns.
    // What the lift does now goes on, and grows and falls with the speed
    // squared as drag and thrust change the speed; the path turns as the
    // sink rate falls, which takes back from the angle of attack it turns.
    const double now = plane.vertical_force() / plane.mass();
    const double along = plane.horizontal_force() / plane.mass();
    double taken = 0;  // m/s of sink rate taken away
    double height = 0;
    for (double t = 0; t < LONGEST_FLARE; t += FLARE_STEP) {
        const double v = std::max(SLOWEST_FLARE, speed + along * t);
        const double lift_share = (v * v) / (speed * speed);
        const double turned = degrees(std::atan2(taken, v));
        const double extra = std::min(std::min(pitch_rate * t, rise) - turned, room);
        taken += ((gravitation + now) * lift_share - gravitation + per_degree * lift_share * extra) * FLARE_STEP;
        height += (sink - taken) * FLARE_STEP;
        if (sink - taken <= to_sink) return height;
    }
    return std::numeric_limits<double>::infinity();
}

Warning sink_warning(const Plane& plane, double frame_seconds) {
    if (plane.altitude <= 0) return Warning::none;
    const double sink = -plane.vertical_speed;
    const double limit = crash_sink_rate(plane);
    if (sink <= limit) return Warning::none;
    const double needed = flare_height(plane, frame_seconds, limit);
    if (plane.altitude < needed) return Warning::past;
    if (plane.altitude < needed + sink * FLARE_REACTION) return Warning::near;
    return Warning::none;
}
