/*
 * Turns a height into a wind factor: 0 near the ground, 1 at 10 m, about 1.7 from 600 m up.
 */
#include "weather/wind_profile.h"

#include <algorithm>
#include <cmath>

double wind_profile(double height) {
    if (height <= ROUGHNESS_LENGTH) return 0;
    const double h = std::min(height, SURFACE_LAYER_TOP);
    return std::log(h / ROUGHNESS_LENGTH) / std::log(WIND_REFERENCE_HEIGHT / ROUGHNESS_LENGTH);
}
