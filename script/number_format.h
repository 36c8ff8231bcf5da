#pragma once

#include <string>

// The value correctly rounded to the given decimals in fixed-point notation,
// an exact half to the even digit, a minus sign on every negative value
// (also one that rounds to zero), no separators.
std::string format_fixed(double value, int decimals);
