#pragma once

// The game's loop for a flight flown with the keys and gamepads: each pass
// measures the frame time, reads the input, records the frame's inputs, runs
// the frame and keeps the recording safe, and holds a pause between frames.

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

// Flies frames until the flight ends or the window closes.
void fly(Game& game, FrameLimiter& limiter, FlightRun& run);
