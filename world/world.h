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
