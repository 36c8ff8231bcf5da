#include "world/world.h"

#include <cmath>

#include "flight/plane.h"

int landed_on_airport(double position) {
    const double p = std::abs(position);
    for (std::size_t i = 0; i < AIRPORTS.size(); ++i)
        if (p >= AIRPORTS[i] && p <= AIRPORTS[i] + RUNWAY_LENGTH) return static_cast<int>(i) + 1;
    return 0;
}

int landed_on_airport(const Plane& plane) { return landed_on_airport(plane.position); }

std::optional<double> nearest_runway_distance(double position) {
    std::optional<double> nearest;
    for (double start : AIRPORTS) {
        const double d = start - position;
        if (d > 0 && (!nearest || d < *nearest)) nearest = d;
    }
    return nearest;
}
