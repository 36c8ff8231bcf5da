#include "script/number_format.h"

#include <cstdio>
#include <limits>

std::string format_fixed(double value, int decimals) {
    if (value == 0) value = 0;  // a zero is not negative, whatever its sign bit
    // printf rounds the exact binary value, ties to even, and keeps the sign
    // of a negative value that rounds to zero.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::optional<std::uint64_t> whole_number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}
