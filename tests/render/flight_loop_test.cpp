// One pass of the game's loop, as the keys and gamepads fly it, without a window.
#include <gtest/gtest.h>

#include "app/flight_loop.h"
#include "frame/game_state.h"
#include "render_fixture.h"

namespace {

// A stalled machine (a stopped process, a suspend) is no time flown: a frame
// measured at 3 s is flown as the longest frame, half a second; an ordinary
// one as measured.
TEST(FlightLoop, AStallIsFlownAsHalfASecond) {
    auto game = start_headless_game(960, 720, 1, 1);
    FlightRun run = open_run(GameOptions{}, nullptr);
    for (const auto& [measured, flown] : {std::pair{17, 0.017}, {3000, 0.5}, {501, 0.5}, {500, 0.5}}) {
        LoopInput input;
        input.measured_ms = measured;
        ASSERT_EQ(fly_frame(*game, run, input), FrameResult::running);
        EXPECT_DOUBLE_EQ(game->flight.dt, flown) << measured;
    }
    EXPECT_EQ(game->flight.flown_ms, 17 + 500 + 500 + 500);
}

// F2 and M act once per press, between frames.
TEST(FlightLoop, TheAssistTogglesOnItsPress) {
    auto game = start_headless_game(960, 720, 1, 1);
    FlightRun run = open_run(GameOptions{}, nullptr);
    LoopInput input;
    input.measured_ms = 17;
    input.asked.assist = true;
    fly_frame(*game, run, input);
    EXPECT_TRUE(game->assist);
    input.asked.assist = false;
    fly_frame(*game, run, input);
    EXPECT_TRUE(game->assist);
}

}  // namespace
