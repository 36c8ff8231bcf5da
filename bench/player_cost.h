#pragma once

#include <cstdint>
#include <vector>

// What --play's snapshots cost over a one-hour flight: the planned take-off,
// climb and cruise, surveyed as the player surveys a recording (every frame
// flown unseen, the snapshots kept), then seeks across it, each timed from
// the call to the frame drawn.
struct PlayerCost {
    std::int64_t frames = 0;           // flown in the hour
    double survey_ms = 0;              // the whole survey, wall time
    double unseen_ms = 0;              // of which flying the frames
    double snapshots_ms = 0;           // of which keeping the snapshots
    std::size_t snapshots = 0;         // kept at the end
    std::int64_t snapshot_every = 0;   // frames between two
    double snapshot_bytes = 0;         // one snapshot's memory, the largest
    double snapshots_total_bytes = 0;  // all of them
    double frame_ms = 0;               // a drawn frame, the median
    std::vector<double> seek_ms;       // each seek, to the frame drawn
};

PlayerCost measure_player_cost(int width, int height, std::uint64_t seed);

// Prints the figures and a verdict; true when keeping snapshots adds less
// than the target to a frame and every seek takes less than its target.
bool print_player_cost(const PlayerCost& cost);
