#pragma once

#include <optional>

struct Plane;

// What the landing aids keep from frame to frame: the flight path smoothed
// over about a second, from which the touchdown is predicted, and the range
// of the vertical situation display, which follows the flight. Taken in once
// a frame after the flight step; the aids only read it.

// The flight path's speeds are smoothed with this time constant (s): a
// step of the thrust moves the prediction over a second, not at once.
inline constexpr double PATH_SMOOTHING = 1;
// The display's range eases to its new length with this time constant (s).
inline constexpr double RANGE_SMOOTHING = 2;

// The touchdown is predicted when the smoothed path meets the ground within
// this many seconds: as far as the display draws the path ahead.
inline constexpr double PREDICTION_SECONDS = 30;

struct ApproachWatch {
    bool started = false;
    long frame = 0;                // the flight's frame last taken in
    double horizontal_speed = 0;   // m/s, smoothed, over the ground
    double vertical_speed = 0;     // m/s, smoothed
    double range = 0;              // m ahead of the aircraft the display shows, smoothed
};

// Takes in the frame `frame` of `dt` seconds the flight step has just left.
// A frame that does not follow the one before (a new flight) starts afresh
// from the aircraft as it is.
void watch_approach(ApproachWatch& watch, const Plane& plane, double dt, long frame);

// An approach watched from this very aircraft: what a single frame shows.
ApproachWatch watch_of(const Plane& plane);

// Where (world x) the aircraft meets the ground on its smoothed flight path,
// a straight line at its angle from the aircraft: none on the ground or
// climbing, and none unless it meets the ground within PREDICTION_SECONDS.
std::optional<double> predicted_touchdown(const ApproachWatch& watch, const Plane& plane);

// The display's range the flight calls for now (m ahead): enough to show the
// next runway's aim point while it is within the longest range, and the 3°
// path down from the present altitude; from VSD_SHORTEST_RANGE to
// VSD_LONGEST_RANGE.
inline constexpr double VSD_SHORTEST_RANGE = 1500;
inline constexpr double VSD_LONGEST_RANGE = 20000;
double vsd_range_wanted(const Plane& plane);
