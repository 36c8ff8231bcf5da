#pragma once

#include <cstdint>
#include <optional>
#include <random>

// The game's one source of randomness: uniform whole numbers. Unseeded in the
// game; the replay tool seeds it so a flight's clouds repeat exactly.
struct Random {
    explicit Random(std::optional<std::uint64_t> seed = std::nullopt);

    // Uniform in [low, high], both included; low <= high.
    std::int64_t uniform(std::int64_t low, std::int64_t high);

    std::mt19937_64 engine;
};
