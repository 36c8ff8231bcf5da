#pragma once

#include "aids/assist.h"

struct Plane;

// The sink-rate warning's envelope: how high the aircraft must still be for
// a flare begun now, the nose coming up as fast as the keys move it, to take
// a sink rate down to a safe one before the wheels meet the ground. Worked
// from the flight model itself (the lift's slope at the present speed, mass,
// flaps and air), so it follows the aircraft; written out in the manual.

// A warning is amber while the flare may still wait this long (s): the
// pilot's moment to react.
inline constexpr double FLARE_REACTION = 1;

// Vertical acceleration (m/s², up) that one degree more of pitch, and so of
// angle of attack, gives the aircraft as it flies now.
double lift_per_degree(const Plane& plane);

// Height (m) a flare at the full pitch rate of frames `frame_seconds` long,
// the nose raised up to the tail-strike pitch and held there, uses to take
// the present sink rate down to `to_sink` (m/s, positive down):
// 0 when the aircraft already sinks no faster; infinite when no flare can
// (no lift to gain).
double flare_height(const Plane& plane, double frame_seconds, double to_sink);

// None while a flare can still turn the sink rate into a touchdown the gear
// survives; near when it must start now (within FLARE_REACTION); past when
// even a flare begun now meets the ground too fast.
Warning sink_warning(const Plane& plane, double frame_seconds);
