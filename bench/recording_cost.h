#pragma once

#include <cstdint>
#include <vector>

// What recording a flight (flightsim --record) adds to a frame: two games fly
// the same take-off and climb side by side, frame by frame, only one of them
// recorded, so the machine's ups and downs fall on both alike.
struct RecordingCost {
    std::vector<double> plain_ms;     // CPU time of a frame not recorded
    std::vector<double> recorded_ms;  // of a frame and its recording
    std::vector<double> recorder_ms;  // of the recording alone
    double finish_ms = 0;             // writing out and renaming at the end
    long lines = 0;
    long bytes = 0;
};

RecordingCost measure_recording_cost(int width, int height, std::uint64_t seed);

// Prints the figures and a verdict; true when recording adds less than the
// target to the median frame.
bool print_recording_cost(const RecordingCost& cost);
