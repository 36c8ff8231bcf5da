#pragma once

#include <cstdint>
#include <vector>

#include "script/flight_script.h"

// Where a recorded flight was, frame by frame, for drawing it as a ghost.
// Flown with the game's own controls and flight step; the scene plays no
// part in where an aircraft goes.
struct GhostPoint {
    std::int64_t time_ms = 0;  // since the flight's start, at the end of the frame
    double position = 0;       // m
    double altitude = 0;       // m
    double pitch = 0;          // degrees
    bool gear_down = true;
};

// The flight of the script up to its end or the frame that ends the game.
std::vector<GhostPoint> ghost_track(const FlightScript& script);

// The point the flight had reached `time_ms` after its start: the last frame
// that ended by then. None before its first frame ends or once its recording
// has ended (past its last frame's end by more than one frame).
const GhostPoint* ghost_at(const std::vector<GhostPoint>& track, std::int64_t time_ms);
