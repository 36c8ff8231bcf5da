#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <utility>

struct ApproachWatch;
struct Plane;
struct WeatherSettings;

// The flight-assist panel (F2, --assist): what a pilot needs on approach,
// each figure against the limit the rules apply.

// How close a figure is to its limit.
enum class Warning { none, near, past };

struct AssistLine {
    std::string text;
    Warning warning = Warning::none;
};

inline constexpr int MAX_ASSIST_LINES = 9;  // eight, and the wind with weather

// The lines shown now, top to bottom: the first `count` of `lines`.
struct AssistLines {
    std::array<AssistLine, MAX_ASSIST_LINES> lines;
    std::size_t count = 0;
    void add(AssistLine line) { lines[count++] = std::move(line); }
};

// Below this altitude (m) the pitch is watched: a touchdown may come.
inline constexpr double LOW_ALTITUDE = 100;
// A pitch within this many degrees of the tail-strike pitch is near it.
inline constexpr double NEAR_PITCH_DEGREES = 1;
// A speed from this share of the overspeed limit up is near it.
inline constexpr double NEAR_SPEED_SHARE = 0.9;
// An angle of attack within this many degrees of the stall angle is near it.
inline constexpr double NEAR_STALL_DEGREES = 2;

// The warnings, by the limits the rules apply; the panel colours its lines
// by them and the sound sounds them.
// The sink rate's warning follows the height: aids/sink_envelope.h.
Warning speed_warning(const Plane& plane);
Warning stall_warning(const Plane& plane);  // by the angle of attack's size

// The panel's lines for the aircraft as it is, its approach watched as
// `watch` says and flown in frames of `frame_seconds`: the runway (or the
// predicted touchdown on it), where to descend, the stall, sink rate, pitch,
// speed, lift-off speed and, rolling on the ground, reverse thrust.
// With weather, the speed line is the airspeed's by name, and a line tells
// the wind at the aircraft (head or tail, up or down) and the gusts' intensity.
AssistLines assist_lines(const Plane& plane, const ApproachWatch& watch, double frame_seconds,
                         const WeatherSettings* weather = nullptr);
