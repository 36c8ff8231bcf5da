#pragma once

#include <array>
#include <optional>

struct Plane;

// The fixed world, in metres: x along the ground from the start of the first
// runway, altitude 0 is the ground everywhere.
inline constexpr std::array<double, 7> AIRPORTS = {0, 8000, 40000, 60000, 80000, 100000, 120000};
inline constexpr double RUNWAY_LENGTH = 3500;
inline constexpr double RUNWAY_HEIGHT = 5;
inline constexpr double MARKINGS_LENGTH = 50;
inline constexpr double CITY_EXTENSION = 2400;
inline constexpr double GROUND_HEIGHT = 2;

// Number (from 1) of the airport whose runway holds the aircraft's position,
// 0 for none. A negative position is tested by its magnitude.
int landed_on_airport(const Plane& plane);
int landed_on_airport(double position);

// Distance to the nearest runway start strictly ahead; none past the last one.
std::optional<double> nearest_runway_distance(double position);

// A stretch of ground that the runway query counts as one airport's runway,
// from `begin` to `end` along x.
struct RunwaySpan {
    int airport = 0;  // numbered from 1
    double begin = 0;
    double end = 0;
};

// The runway stretch that holds the position, else the nearest one that
// begins ahead of it; none past the last runway. The stretches follow
// `landed_on_airport`, which tests a negative position by its magnitude, so
// the first airport's runway reaches from -RUNWAY_LENGTH to RUNWAY_LENGTH.
std::optional<RunwaySpan> runway_under_or_ahead(double position);
