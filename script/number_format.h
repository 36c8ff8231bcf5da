#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The value correctly rounded to the given decimals in fixed-point notation,
// an exact half to the even digit, a minus sign on every negative value
// (also one that rounds to zero), no separators.
std::string format_fixed(double value, int decimals);

// A plain decimal whole number that fits 64 bits: digits only, no sign, no
// spaces; none for anything else. What a number is on the command line and
// in a flight script.
std::optional<std::uint64_t> whole_number(std::string_view text);

// The degree sign, written after a number of degrees.
inline constexpr const char* DEGREES = "\u00b0";
