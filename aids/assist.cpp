/*
 * Turns the aircraft's state into the flight-assist panel's text lines, each paired with a warning
 * level. assist_lines calls one builder per topic in the panel's order and leaves out those with
 * nothing to show. The speed warning is shared with the sound cues, so colour and sound change at
 * the same speed. Nothing is kept here between calls; what spans frames comes in through the
 * watch.
 */
#include "aids/assist.h"

#include <cmath>

#include "flight/limits.h"
#include "flight/plane.h"
#include "aids/landing_aids.h"
#include "aids/sink_envelope.h"
#include "script/number_format.h"
#include "weather/weather.h"
#include "world/world.h"

namespace {

// A vertical wind weaker than this (m/s) is not worth a word.
constexpr double WIND_SHOWN_VERTICAL = 0.05;

// A value equal to the limit is still near, not past: with near at 180 and the limit at 200, 179
// gives none, 180 and 200 give near, 201 gives past.
Warning against(double value, double near, double limit) {
    if (value > limit) return Warning::past;
    if (value >= near) return Warning::near;
    return Warning::none;
}

// Vertical speed is positive upwards, so a climb reads as a negative sink rate. The warning also
// weighs the height: a rate above the limit shown carries none while there is still room to flare.
AssistLine sink_line(const Plane& p, double frame_seconds) {
    return {"Sink rate: " + format_fixed(-p.vertical_speed, 1) + " m/s, limit " + format_fixed(crash_sink_rate(p), 1),
            sink_warning(p, frame_seconds)};
}

AssistLine pitch_line(const Plane& p) {
    const std::string limit = format_fixed(p.tail_strike_pitch, 1) + DEGREES;
    if (p.altitude >= LOW_ALTITUDE) return {"Tail strike: pitch above " + limit + " on the ground"};
    return {"Pitch: " + format_fixed(p.pitch, 1) + DEGREES + ", tail strike above " + limit,
            against(p.pitch, p.tail_strike_pitch - NEAR_PITCH_DEGREES, p.tail_strike_pitch)};
}

AssistLine speed_line(const Plane& p, bool weather) {
    return {std::string(weather ? "Airspeed: " : "Speed: ") + format_fixed(p.airspeed(), 1) + " m/s, limit " +
                format_fixed(p.max_speed, 1),
            speed_warning(p)};
}

// The air's velocity at the aircraft: a wind blowing against the flight is a headwind.
AssistLine wind_line(const Plane& p, const WeatherSettings& weather) {
    std::string line = "Wind: " + format_fixed(std::abs(p.wind_horizontal), 1) + " m/s " +
                       (p.wind_horizontal <= 0 ? "head" : "tail");
    if (std::abs(p.wind_vertical) >= WIND_SHOWN_VERTICAL)
        line += ", " + format_fixed(std::abs(p.wind_vertical), 1) + " m/s " + (p.wind_vertical > 0 ? "up" : "down");
    if (weather.gusts > 0) line += ", gusts " + format_fixed(weather.gusts, 1) + " m/s";
    return {line};
}

AssistLine lift_off_line(const Plane& p) {
    const std::string flaps = " (flaps " + format_fixed(p.flap_deflection, 0) + DEGREES + ")";
    const auto speed = lift_off_speed(p, p.tail_strike_pitch);
    if (!speed) return {"Lift-off: none at this thrust" + flaps};
    return {"Lift-off: " + format_fixed(*speed, 1) + " m/s at " + format_fixed(p.tail_strike_pitch, 1) + DEGREES +
            flaps};
}

}  // namespace

Warning speed_warning(const Plane& p) {
    return against(p.airspeed(), NEAR_SPEED_SHARE * p.max_speed, p.max_speed);
}

// Judged by the constant STALL_ANGLE, whereas the panel's stall line works its angle out from the
// lift curve.
Warning stall_warning(const Plane& p) {
    return against(std::abs(p.angle_of_attack), STALL_ANGLE - NEAR_STALL_DEGREES, STALL_ANGLE);
}

AssistLines assist_lines(const Plane& plane, const ApproachWatch& watch, double frame_seconds,
                         const WeatherSettings* weather) {
    // add writes without a bounds check. The nine calls below match MAX_ASSIST_LINES, so the two
    // are to be kept in step.
    AssistLines shown;
    shown.add(runway_line(plane, watch));
    if (auto line = descent_line(plane, watch)) shown.add(std::move(*line));
    shown.add(stall_line(plane));
    shown.add(sink_line(plane, frame_seconds));
    shown.add(pitch_line(plane));
    shown.add(speed_line(plane, weather != nullptr));
    if (weather) shown.add(wind_line(plane, *weather));
    shown.add(lift_off_line(plane));
    if (auto line = ground_roll_line(plane)) shown.add(std::move(*line));
    return shown;
}
