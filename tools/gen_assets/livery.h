// The airline's paint scheme across the fuselage, shared by the aircraft and
// its wreck. v runs from 0 at the crown to 1 at the keel.
#pragma once

#include "palette.h"

namespace gen {

inline Rgba livery(double v) {
    if (v < 0.07) return pal::white_shade;
    if (v < 0.30) return pal::white;
    if (v < 0.49) return rgb(236, 240, 246);
    if (v < 0.63) return pal::navy;
    if (v < 0.70) return pal::orange;
    if (v < 0.86) return pal::belly;
    return pal::belly_dark;
}

}  // namespace gen
