#pragma once

#include <optional>
#include <string>

#include "weather/microburst.h"

struct Plane;

// How a flight met a microburst: flown through on its way down, or escaped
// by a go-around, told apart by the height gained after meeting the shear.

// The shear is met this many downdraft radii before the core, where its
// headwind is already most of its strongest.
inline constexpr double SHEAR_MET_RADII = 2;
// Climbing this far above the height the shear was met at is a go-around.
inline constexpr double GO_AROUND_CLIMB = 50;  // m

struct ShearPassage {
    bool met = false;
    double met_altitude = 0;  // m
    double highest = 0;       // m, since it was met
};

// Takes in one frame, after the game has run it.
void observe_shear(ShearPassage& passage, const Microburst& burst, const Plane& plane);

// The landing report's line, none when the shear was not met:
// "Wind shear: flown through" or "Wind shear: escaped by a go-around".
std::optional<std::string> shear_line(const ShearPassage& passage);
