#pragma once

#include <optional>

struct Plane;

// The limits the flight step enforces, worked out from the same record and
// rules, so that what the player is told is what the step applies.

// Sink rate (m/s, positive down) above which a touchdown wrecks the aircraft
// at its current mass: the touchdown's kinetic energy then passes
// `critical_crash_energy`.
double crash_sink_rate(const Plane& plane);

// Lowest horizontal airspeed (m/s) at which the aircraft rolling on the ground
// with its nose at `pitch` lifts off, at its current mass, thrust, flaps and
// spoilers. None when no speed up to the overspeed limit lifts it.
std::optional<double> lift_off_speed(const Plane& plane, double pitch);
