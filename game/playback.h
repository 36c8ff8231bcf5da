#pragma once

#include <stdexcept>
#include <string>

#include "game/flight_script.h"

struct Game;

// A flight script that cannot be watched; the message is the whole line to show.
struct UnreadableScript : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The script named on the command line, read whole before any window opens:
// an error is `SCRIPT:LINE: message`, as flightsim-replay says it.
FlightScript read_flight_script(const std::string& name);

// Flies the script in the window at the pace of its frame times, with its
// keys and its resizes; the player's keys do nothing. Returns when the script
// has no frames left, the game has ended or the window is closed.
void play_script(Game& game, const FlightScript& script);
