#include "app/frame_limiter.h"

#include <SDL.h>

FrameLimiter::FrameLimiter(int fps)
    : period_ms(1000.0 / fps), deadline_ms(static_cast<double>(SDL_GetTicks64())), last_ms(SDL_GetTicks64()) {}

int FrameLimiter::tick() {
    // Frames are due every period on average; a late frame is not made up
    // for by a burst of short ones.
    deadline_ms += period_ms;
    double now = static_cast<double>(SDL_GetTicks64());
    if (now > deadline_ms + period_ms) deadline_ms = now;
    while (now < deadline_ms) {
        SDL_Delay(static_cast<Uint32>(deadline_ms - now) > 0 ? static_cast<Uint32>(deadline_ms - now) : 1);
        now = static_cast<double>(SDL_GetTicks64());
    }
    const std::uint64_t now_ms = SDL_GetTicks64();
    const int elapsed = static_cast<int>(now_ms - last_ms);
    last_ms = now_ms;
    return elapsed;
}

void FrameLimiter::restart() {
    last_ms = SDL_GetTicks64();
    deadline_ms = static_cast<double>(last_ms);
}
