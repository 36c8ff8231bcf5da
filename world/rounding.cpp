/*
 * Rounds by the current floating-point mode, whose default turns 2.5 into 2.
 */
#include "world/rounding.h"

#include <cmath>

std::int64_t round_half_even(double value) { return static_cast<std::int64_t>(std::nearbyint(value)); }
