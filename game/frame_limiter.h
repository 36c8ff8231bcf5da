#pragma once

#include <cstdint>

// Holds the frame loop to at most FPS frames per second and tells the whole
// milliseconds since its previous call (or since it was made).
struct FrameLimiter {
    explicit FrameLimiter(int fps);
    int tick();

    double period_ms;
    double deadline_ms;
    std::uint64_t last_ms;
};
