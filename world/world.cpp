/*
 * Relates a position along the ground to the runways by scanning AIRPORTS on each call.
 * landed_on_airport folds negative positions onto positive ones, and runway_under_or_ahead spells
 * out the same folding as mirrored spans. nearest_runway_distance does not fold.
 */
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
        // Strictly ahead: at position 0 the answer is 8000, not 0.
        if (d > 0 && (!nearest || d < *nearest)) nearest = d;
    }
    return nearest;
}

std::optional<RunwaySpan> runway_under_or_ahead(double position) {
    std::optional<RunwaySpan> ahead;
    for (std::size_t i = 0; i < AIRPORTS.size(); ++i) {
        const int airport = static_cast<int>(i) + 1;
        const double start = AIRPORTS[i];
        // The runway and its mirror image behind the origin, which touch at a start of 0.
        const RunwaySpan forward{airport, start == 0 ? -RUNWAY_LENGTH : start, start + RUNWAY_LENGTH};
        // For airport 2 this is -11500 to -8000, which holds -9000.
        const RunwaySpan mirrored{airport, -(start + RUNWAY_LENGTH), -start};
        for (const RunwaySpan& span : {forward, mirrored}) {
            if (position >= span.begin && position <= span.end) return span;
            // The strict comparison keeps the first airport's full forward span, since its mirror
            // also begins at -3500.
            if (span.begin > position && (!ahead || span.begin < ahead->begin)) ahead = span;
        }
    }
    return ahead;
}
