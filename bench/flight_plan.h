#pragma once

#include <string>
#include <vector>

#include "flight/controls.h"

struct Game;

// Parts of the flights that are measured apart: the four of the planned
// flight, then an hour at rest on the runway and the take-off after it, then
// a very long flight.
enum class Phase { ground, climb, cruise, far_flight, parked, take_off, long_flight };
inline constexpr int PHASE_COUNT = 7;
const char* phase_name(Phase phase);

// Held keys for a number of frames.
struct FlightLeg {
    long frames;
    HeldKeys keys;
};

// The scripted flight: take-off at the first airport, climb, then level
// cruise past every airport; the cruise goes on until the flight is far
// enough (see flight_done).
struct FlightPlan {
    std::vector<FlightLeg> legs;  // take-off and climb, up to the level-off
    long level_off_frame = 0;     // last frame of the climb
    HeldKeys cruise_keys;         // held once the legs are flown
};

FlightPlan make_flight_plan();

// The keys for frame n (from 1).
HeldKeys keys_for_frame(const FlightPlan& plan, long frame);

// The phase a finished frame belongs to.
Phase phase_of(const FlightPlan& plan, const Game& game);

// Past the last airport with this many clouds alive, and long enough there.
inline constexpr std::size_t FAR_CLOUDS = 1000;
inline constexpr long FAR_FRAMES = 3000;
// A flight that has not got there by this frame has gone wrong.
inline constexpr long MAX_FRAMES = 60000;
bool flight_done(const Game& game, long far_frames);
