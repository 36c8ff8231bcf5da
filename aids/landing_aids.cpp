/*
 * Works out the landing guidance from the aircraft's state: the stall angle, the glide-path
 * lights, when to descend, where the wheels will meet the runway and how the ground roll goes. The
 * line builders return finished text with a warning, and an empty optional where there is nothing
 * to say. Descent and runway lines both draw on predicted_touchdown, so they rest on the same
 * smoothed path. The aircraft is never changed; the stall search works on a copy.
 */
#include "aids/landing_aids.h"

#include <cmath>
#include <numbers>

#include "aids/approach_watch.h"
#include "flight/plane.h"
#include "script/number_format.h"
#include "world/world.h"

namespace {

// The lift curve is searched up to this angle, first in coarse steps, then
// closer about the highest step.
constexpr double STALL_SEARCH_LIMIT = 45;    // degrees
// A half is exact in binary, so adding it up repeatedly lands on 45 exactly and the last step is
// not lost to rounding.
constexpr double STALL_SEARCH_STEP = 0.5;    // degrees
constexpr double STALL_SEARCH_CLOSE = 1e-6;  // degrees

// Slower than this backwards counts as rolling backwards, so the rounding
// of a stop does not flash a warning.
constexpr double ROLLING_BACK_SPEED = 0.1;  // m/s

// Sinking faster than this, the aircraft is on its way down.
constexpr double DESCENDING_SPEED = 1;  // m/s

double radians(double degrees) { return degrees * std::numbers::pi / 180; }
double degrees(double radians) { return radians * 180 / std::numbers::pi; }

// Overwrites the probe's angle of attack, so it must be given a copy, never the aircraft being
// flown.
double lift_at(Plane& probe, double angle_of_attack) {
    probe.angle_of_attack = angle_of_attack;
    return probe.lift_coefficient();
}

}  // namespace

double stall_angle(const Plane& plane) {
    Plane probe = plane;
    double best = 0;
    double best_lift = lift_at(probe, 0);
    for (double a = STALL_SEARCH_STEP; a <= STALL_SEARCH_LIMIT; a += STALL_SEARCH_STEP) {
        const double lift = lift_at(probe, a);
        if (lift > best_lift) {
            best = a;
            best_lift = lift;
        }
    }
    // The curve rises to its peak and falls after it: narrow the step about
    // the highest point by thirds.
    double low = std::max(0.0, best - STALL_SEARCH_STEP);
    // The bracket is one degree wide at most: a best step of 15 gives 14.5 to 15.5, and the first
    // pass compares 14.83 with 15.17. Each pass drops the third that cannot hold the peak, so
    // about 35 passes reach STALL_SEARCH_CLOSE.
    double high = best + STALL_SEARCH_STEP;
    while (high - low > STALL_SEARCH_CLOSE) {
        const double a = low + (high - low) / 3;
        const double b = high - (high - low) / 3;
        if (lift_at(probe, a) < lift_at(probe, b))
            low = a;
        else
            high = b;
    }
    return (low + high) / 2;
}

// The sign is dropped, so a nose-down angle warns as well. With the stall at 15°, 13° to 15° is
// near and anything beyond is past.
Warning stall_warning(double angle_of_attack, double stall) {
    const double angle = std::abs(angle_of_attack);
    if (angle > stall) return Warning::past;
    if (angle >= stall - NEAR_STALL_DEGREES) return Warning::near;
    return Warning::none;
}

AssistLine stall_line(const Plane& plane) {
    const double stall = stall_angle(plane);
    return {"Angle of attack " + format_fixed(plane.angle_of_attack, 1) + DEGREES + ", stall at " +
                format_fixed(stall, 1) + DEGREES,
            stall_warning(plane.angle_of_attack, stall)};
}

// Airports count from 1 and the array from 0; the number is not checked, so it must lie between 1
// and AIRPORTS.size().
double aim_point(int airport) { return AIRPORTS[static_cast<std::size_t>(airport - 1)] + AIM_POINT_DISTANCE; }

std::optional<double> approach_angle(const Plane& plane, double aim_x) {
    const double ahead = aim_x - plane.position;
    if (!(ahead > 0)) return std::nullopt;
    return degrees(std::atan2(plane.altitude, ahead));
}

// The comparison is strict, so an angle equal to a light's own shows red. At 3° the first two are
// white and the last two red.
GlideLights glide_lights(std::optional<double> angle) {
    GlideLights lights{};
    for (std::size_t n = 0; n < lights.size(); ++n)
        lights[n] = !angle ? Light::off : *angle > GLIDE_LIGHT_DEGREES[n] ? Light::white : Light::red;
    return lights;
}

std::optional<AssistLine> descent_line(const Plane& plane, const ApproachWatch& watch) {
    // Over a runway the runway line guides the landing.
    if (plane.altitude <= 0 || landed_on_airport(plane.position) != 0) return std::nullopt;
    // Stops at the first aim point ahead, which is the nearest as long as AIRPORTS runs in
    // ascending order.
    for (int airport = 1; airport <= static_cast<int>(AIRPORTS.size()); ++airport) {
        const double ahead = aim_point(airport) - plane.position;
        if (ahead <= 0) continue;
        const double slope = std::tan(radians(GLIDE_PATH_DEGREES));
        // The path down from the present altitude is altitude / slope long: from 600 m it takes
        // about 11.4 km, so with the aim point 15 km ahead the descent starts in 3.6 km.
        const double start_down = ahead - plane.altitude / slope;
        const std::string runway = "runway " + std::to_string(airport);
        // Until the descent begins, where to begin it; once sinking, how
        // the aircraft lies against the path.
        if (start_down > 0 && plane.vertical_speed > -DESCENDING_SPEED)
            return AssistLine{"Descend in " + format_fixed(start_down / 1000, 1) + " km for " + runway};
        // Height above the path at this distance, negative below it. At 300 m with 5 km to go the
        // path is at 262 m, so the aircraft is 38 m above, and a 3° line from it would come down
        // some 724 m beyond the aim point. The prediction is compared with that place, not with
        // the aim point itself.
        const double off_path = plane.altitude - ahead * slope;
        if (const auto touchdown = predicted_touchdown(watch, plane);
            touchdown && std::abs(*touchdown - (aim_point(airport) + off_path / slope)) > RUNWAY_LENGTH)
            return std::nullopt;
        return AssistLine{"3" + std::string(DEGREES) + " path to " + runway + ": " +
                          format_fixed(std::abs(off_path), 0) + " m " + (off_path < 0 ? "below" : "above")};
    }
    return std::nullopt;
}

AssistLine runway_line(const Plane& p, const ApproachWatch& watch) {
    const auto span = runway_under_or_ahead(p.position);
    if (!span) return {"No runway ahead"};
    const std::string number = "Runway " + std::to_string(span->airport);
    // A prediction takes precedence over the plain distances. On the ground, in a climb or too far
    // from touchdown there is none, and the distances below are shown.
    if (const auto touchdown = predicted_touchdown(watch, p)) {
        if (*touchdown < span->begin)
            return {number + ": touchdown " + format_fixed(span->begin - *touchdown, 0) + " m short of the start",
                    Warning::past};
        if (*touchdown > span->end)
            return {number + ": touchdown " + format_fixed(*touchdown - span->end, 0) + " m past the end",
                    Warning::past};
        return {number + ": touchdown " + format_fixed(*touchdown - span->begin, 0) + " m past the start, " +
                format_fixed(span->end - *touchdown, 0) + " m left"};
    }
    const std::string end = format_fixed(span->end - p.position, 0) + " m";
    if (p.position >= span->begin) return {number + ": end in " + end};
    return {number + ": starts in " + format_fixed(span->begin - p.position, 0) + " m, ends in " + end};
}

std::optional<AssistLine> ground_roll_line(const Plane& plane) {
    if (plane.altitude > 0 || plane.crashed) return std::nullopt;
    const bool reverse = plane.thrust_level < 0;
    // Tested before reverse thrust: a backward speed is also below REVERSE_WARNING_SPEED, so the
    // milder warning would otherwise hide this one.
    if (plane.horizontal_speed < -ROLLING_BACK_SPEED)
        return AssistLine{reverse ? "Rolling backwards: Up to idle, D to brake" : "Rolling backwards: D to brake",
                          Warning::past};
    if (reverse && plane.horizontal_speed < REVERSE_WARNING_SPEED)
        return AssistLine{"Reverse thrust: Up to idle", Warning::near};
    return std::nullopt;
}
