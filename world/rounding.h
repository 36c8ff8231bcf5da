#pragma once

#include <cstdint>

// Nearest whole number, an exact half to the even one.
std::int64_t round_half_even(double value);
