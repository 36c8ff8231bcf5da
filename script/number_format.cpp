#include "script/number_format.h"

#include <cstdio>

std::string format_fixed(double value, int decimals) {
    if (value == 0) value = 0;  // a zero is not negative, whatever its sign bit
    // printf rounds the exact binary value, ties to even, and keeps the sign
    // of a negative value that rounds to zero.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}
