// The frame limiter of the desktop game's loop.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/frame_limiter.h"
#include "world/clouds.h"

namespace {

// After a pause the limiter counts afresh: the first frame's time leaves the
// paused time out, so the aircraft does not jump.
TEST(FrameLimiterRestart, TheNextFrameTimeLeavesThePauseOut) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
    FrameLimiter limiter(FPS);
    limiter.tick();
    SDL_Delay(700);  // longer than a frame time that would wreck a parked aircraft (0.632 s)
    limiter.restart();
    const int dt_ms = limiter.tick();
    EXPECT_GE(dt_ms, 16);
    EXPECT_LT(dt_ms, 100);
    // Without the restart the pause would count.
    SDL_Delay(700);
    EXPECT_GE(limiter.tick(), 690);
    SDL_QuitSubSystem(SDL_INIT_TIMER);
}

}  // namespace
