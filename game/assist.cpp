/*
 * Turns the aircraft's present state into lines of text, most of them paired with a warning level
 * that `against` grades from a value, a threshold and a limit. assist_lines sets their order, and
 * leaves out the descent and ground roll lines when their functions return nothing.
 */
#include "game/assist.h"

#include "flight/limits.h"
#include "flight/plane.h"
#include "game/landing_aids.h"
#include "game/number_format.h"
#include "world/world.h"

namespace {

constexpr const char* DEGREES = "\u00b0";

// Reaching the limit is still near, only exceeding it is past: with near 8 and limit 10, 7.9 gives
// none, 8 and 10 give near, 10.1 gives past.
Warning against(double value, double near, double limit) {
    if (value > limit) return Warning::past;
    if (value >= near) return Warning::near;
    return Warning::none;
}

// Sink is positive downwards, so a vertical speed of -3 reads 3.0 and a climb reads negative. The
// numbers show at any height, but the warning only below LOW_ALTITUDE.
AssistLine sink_line(const Plane& p) {
    const double sink = -p.vertical_speed;
    const double limit = crash_sink_rate(p);
    const bool low = p.altitude < LOW_ALTITUDE;
    return {"Sink rate: " + format_fixed(sink, 1) + " m/s, limit " + format_fixed(limit, 1),
            low ? against(sink, NEAR_SINK_SHARE * limit, limit) : Warning::none};
}

// From LOW_ALTITUDE up the line just states the limit, without the present pitch or a grading of
// it.
AssistLine pitch_line(const Plane& p) {
    const std::string limit = format_fixed(p.tail_strike_pitch, 1) + DEGREES;
    if (p.altitude >= LOW_ALTITUDE) return {"Tail strike: pitch above " + limit + " on the ground"};
    return {"Pitch: " + format_fixed(p.pitch, 1) + DEGREES + ", tail strike above " + limit,
            against(p.pitch, p.tail_strike_pitch - NEAR_PITCH_DEGREES, p.tail_strike_pitch)};
}

AssistLine speed_line(const Plane& p) {
    const double speed = p.collinear_speed();
    return {"Speed: " + format_fixed(speed, 1) + " m/s, limit " + format_fixed(p.max_speed, 1),
            against(speed, NEAR_SPEED_SHARE * p.max_speed, p.max_speed)};
}

AssistLine lift_off_line(const Plane& p) {
    const std::string flaps = " (flaps " + format_fixed(p.flap_deflection, 0) + DEGREES + ")";
    const auto speed = lift_off_speed(p, p.tail_strike_pitch);
    if (!speed) return {"Lift-off: none at this thrust" + flaps};
    return {"Lift-off: " + format_fixed(*speed, 1) + " m/s at " + format_fixed(p.tail_strike_pitch, 1) +
            DEGREES + flaps};
}

}  // namespace

AssistLines assist_lines(const Plane& plane) {
    AssistLines shown;
    shown.add(runway_line(plane));
    if (auto line = descent_line(plane)) shown.add(std::move(*line));
    shown.add(stall_line(plane));
    shown.add(sink_line(plane));
    shown.add(pitch_line(plane));
    shown.add(speed_line(plane));
    shown.add(lift_off_line(plane));
    if (auto line = ground_roll_line(plane)) shown.add(std::move(*line));
    return shown;
}
