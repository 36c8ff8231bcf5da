#pragma once

#include <cstdint>

// Holds the frame loop to at most FPS frames per second and tells the whole
// milliseconds since its previous call (or since it was made).
struct FrameLimiter {
    explicit FrameLimiter(int fps);
    int tick();
    // Starts counting afresh from now, as if just made: the time since the
    // last tick (a pause) is not counted in the next one.
    void restart();

    double period_ms;
    double deadline_ms;
    std::uint64_t last_ms;
};
