#include "world/random.h"

Random::Random(std::optional<std::uint64_t> given)
    : seed(given ? *given : (std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}()), engine(seed) {}

std::int64_t Random::uniform(std::int64_t low, std::int64_t high) {
    // Rejection sampling keeps every value equally likely and, unlike the
    // standard distributions, gives the same numbers with every library.
    const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
    if (span == UINT64_MAX) return static_cast<std::int64_t>(engine());
    const std::uint64_t count = span + 1;
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % count + 1) % count;
    std::uint64_t draw;
    do draw = engine();
    while (draw > limit);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + draw % count);
}
