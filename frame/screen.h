#pragma once

#include <cstdint>

// The pictures and the frame fitted to the window: at start-up, after a
// resize, and for a new flight in the same window.

struct Game;

// Sets the view for a window of W x H (making the aircraft on the first
// call), then fits the pictures and the frame to it.
void screen_configuration(Game& game, double W, double H);

// Rescales the aircraft, wreck and airport pictures for the view the flight
// has and makes the frame at the window's size.
void fit_screen(Game& game);

// The rest of start-up, after the frame limiter exists: the flight's start
// (its first view, the aircraft, the objectives and the clouds) with the
// pictures fitted to it.
void finish_start_up(Game& game);

// A new flight in the same window after an end screen (R): the flight's
// rules start again (restart_flight, core/flight.h), with the landing, its
// report, the ghost's clock and the sound's cues.
void restart_game(Game& game);

// The same with the random source seeded with `seed`.
void restart_game(Game& game, std::uint64_t seed);
