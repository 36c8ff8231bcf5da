#pragma once

#include <cstdint>
#include <optional>
#include <random>

// The game's one source of randomness: uniform whole numbers. Without a
// seed it draws a fresh one, and keeps it so that a recording can name it;
// the same seed gives the same clouds and target altitude.
struct Random {
    explicit Random(std::optional<std::uint64_t> seed = std::nullopt);

    // Uniform in [low, high], both included; low <= high.
    std::int64_t uniform(std::int64_t low, std::int64_t high);

    std::uint64_t seed;
    std::mt19937_64 engine;
};
