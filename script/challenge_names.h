#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The practice starts by name, as a flight script's `start` and the game's
// --challenge take them; the challenges themselves are the game's.
inline constexpr std::size_t CHALLENGE_COUNT = 7;
inline constexpr std::array<std::string_view, CHALLENGE_COUNT> CHALLENGE_NAMES = {
    "approach", "short-final", "glide", "circuit", "gusty-approach", "tailwind", "windshear"};
inline bool known_challenge(std::string_view name) {
    for (std::string_view known : CHALLENGE_NAMES)
        if (name == known) return true;
    return false;
}
