#pragma once

#include <array>
#include <optional>

#include "aids/assist.h"

struct ApproachWatch;
struct Plane;

// The landing aids of the assist (F2, --assist): stall, glide-path lights,
// descent planning, predicted touchdown and the ground roll. They only read
// the aircraft.

// The angle of attack (degrees, positive) at which the lift peaks for the
// aircraft's present flaps and speed, found on the flight model's own lift
// curve: past it the lift falls away.
double stall_angle(const Plane& plane);

// How close an angle of attack (either sign) is to the stall.
Warning stall_warning(double angle_of_attack, double stall);

// "Angle of attack 12.3°, stall at 15.0°".
AssistLine stall_line(const Plane& plane);

// Each runway's aim point lies this far past its start; the glide path
// rises from it at GLIDE_PATH_DEGREES.
inline constexpr double AIM_POINT_DISTANCE = 300;  // m
inline constexpr double GLIDE_PATH_DEGREES = 3;

// The four lights beside a runway's touchdown zone, left to right: light n
// is white when the aircraft is seen above its angle, red otherwise. Four
// whites: too high; two and two: on the path; four reds: too low.
inline constexpr std::array<double, 4> GLIDE_LIGHT_DEGREES{2.5, 2.83, 3.17, 3.5};
// GCC's -Wshadow takes these scoped names for the colour `white`; they cannot clash.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class Light { off, white, red };
#pragma GCC diagnostic pop
using GlideLights = std::array<Light, 4>;

// The angle (degrees) above the ground at which the aircraft is seen from an
// aim point; none when the aircraft is not before it (nothing to show).
std::optional<double> approach_angle(const Plane& plane, double aim_x);

// The lights for an approach angle; all off for none.
GlideLights glide_lights(std::optional<double> angle);

// The aim point of the airport numbered from 1.
double aim_point(int airport);

// Where to start down on a 3° path to the next aim point ahead, or how far
// above or below that path the aircraft is once past that place. None on the
// ground, over a runway and past the last aim point; and none while a
// predicted touchdown lies more than a runway's length from where the path
// line's height would bring the aircraft down at 3° (steeper or shallower
// than the path, the prediction is the guide).
std::optional<AssistLine> descent_line(const Plane& plane, const ApproachWatch& watch);

// The runway line: the runway under or ahead, or, with a predicted
// touchdown (aids/approach_watch.h), that point against the runway.
AssistLine runway_line(const Plane& plane, const ApproachWatch& watch);

// Below this speed reverse thrust would soon roll the aircraft backwards.
inline constexpr double REVERSE_WARNING_SPEED = 20;  // m/s

// On the ground: a warning while reverse thrust is on below
// REVERSE_WARNING_SPEED, and while rolling backwards.
std::optional<AssistLine> ground_roll_line(const Plane& plane);
