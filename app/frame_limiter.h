#pragma once

#include <algorithm>
#include <cstdint>

// The longest frame time the game flies. A longer frame is the machine
// stalling (a stopped process, a suspend, a huge resize), not the player
// flying: it counts as this long, and the rest is left out as a pause is.
inline constexpr int LONGEST_FRAME_MS = 500;

// The frame time the game flies for a measured one.
constexpr int flown_frame_ms(int measured_ms) { return std::min(measured_ms, LONGEST_FRAME_MS); }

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
