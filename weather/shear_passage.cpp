/*
 * Remembers the altitude at which the plane enters the shear and the highest one since; the report
 * line compares the two. Frames must be fed in flight order.
 */
#include "weather/shear_passage.h"

#include <algorithm>

#include "flight/plane.h"

void observe_shear(ShearPassage& passage, const Microburst& burst, const Plane& plane) {
    if (!passage.met) {
        if (plane.position < burst.core - SHEAR_MET_RADII * burst.radius) return;
        passage.met = true;
        passage.met_altitude = plane.altitude;
        passage.highest = plane.altitude;
        return;
    }
    passage.highest = std::max(passage.highest, plane.altitude);
}

std::optional<std::string> shear_line(const ShearPassage& passage) {
    if (!passage.met) return std::nullopt;
    // Met at 200 m, a highest point of exactly 250 m still counts as flown through.
    if (passage.highest > passage.met_altitude + GO_AROUND_CLIMB) return "Wind shear: escaped by a go-around";
    return "Wind shear: flown through";
}
