#pragma once

// The game's loop for a flight flown with the keys and gamepads: each pass
// measures the frame time, reads the input, records the frame's inputs, runs
// the frame and keeps the recording safe, and holds a pause between frames.

#include <functional>
#include <vector>

#include "app/frame_limiter.h"
#include "app/input.h"
#include "frame/frame.h"
#include "session/flight_run.h"

struct Game;

// What one pass of the loop measured and read.
struct LoopInput {
    int measured_ms = 0;  // the frame limiter's tick
    Requests asked;
    HeldKeys keys;
    std::vector<WindowEvent> events;
};

// One frame of the loop: the extras asked for (assist, mute) toggled, the
// frame flown for the measured time (a stall counts as LONGEST_FRAME_MS),
// and the recordings written. The game's loop and the tests run it alike.
FrameResult fly_frame(Game& game, FlightRun& run, const LoopInput& input);

// Flies frames until the flight ends or the window closes. A close, or Quit
// in the pause menu, sets game.quit.
void fly(Game& game, FrameLimiter& limiter, FlightRun& run);

// Flights one after another while R flies again on the end screen: each
// started (its challenge, its weather, its recordings), flown by `fly_one`
// (by default `fly`, with the keys), its landing kept the moment it ends.
using FlightFlyer = std::function<void(Game& game, FrameLimiter& limiter, FlightRun& run)>;
void fly_run(Game& game, FrameLimiter& limiter, FlightRun& run, const FlightFlyer& fly_one = fly);

// After the display was lost: the frames `recorder` (a FlightRecorder) kept so far finished.
void finish_after_lost_display(void* recorder);
