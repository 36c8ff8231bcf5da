#pragma once

#include <cstdint>
#include <vector>

#include <optional>

#include "core/flight.h"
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

// A recorded flight flown lazily, a frame at a time as the game's own time
// reaches it: a ghost costs the memory of its script, never of its frames,
// and starts at once however long its recording.
struct GhostFlight {
    FlightScript script;
    Flight flight;
    std::size_t run = 0;       // the script's run the next frame is in
    std::int64_t in_run = 0;   // frames of that run flown
    bool over = false;         // the recording ran out, or its flight ended
    std::optional<GhostPoint> last;  // the last frame flown
    int last_dt_ms = 0;              // that frame's time
};

// A ghost of the script, before its first frame.
GhostFlight ghost_flight(FlightScript script);

// Flies the ghost on to `time_ms` after its start: every frame that ends by
// then. An earlier time (a new flight) starts it again from the start.
void fly_ghost_to(GhostFlight& ghost, std::int64_t time_ms);

// Where the ghost flown to `time_ms` is, as ghost_at says it.
const GhostPoint* ghost_point(const GhostFlight& ghost, std::int64_t time_ms);
