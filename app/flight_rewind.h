#pragma once

// Backspace in flight: the flight goes back 10 s a press (up to its start)
// and goes on from there, exactly as it was then; what was flown after is
// forgotten, and --record's recording is written anew with the frames kept,
// so it replays to the flight as it finally went (when it cannot be, the
// flight does not go back, and one line says why). A challenge flown so is
// marked in its report and not kept among the best.

#include <vector>

#include "flight/controls.h"
#include "script/window_event.h"

struct Game;
struct FlightRun;

inline constexpr double REWIND_SECONDS = 10;

// Before a frame flown with the keys, its input; after it, its state: what
// the flight needs to go back to it.
void note_flown_frame(Game& game, int dt_ms, const HeldKeys& keys, const std::vector<WindowEvent>& events);
void keep_flown_frame(Game& game);

// Goes back `presses` times 10 s before the frame about to be flown. The
// window keeps its size: when the flight was then flown in another, a resize
// to it is added to `events`, the coming frame's.
void rewind_flight(Game& game, FlightRun& run, int presses, std::vector<WindowEvent>& events);
