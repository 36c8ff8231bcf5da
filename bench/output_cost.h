#pragma once

#include <cstdint>
#include <optional>

// What the replay tool's outputs of pictures cost: the planned flight's
// take-off written as --png pictures (through the pictures' queue, and the
// way they were written before it, with SDL_image's writer on the frame's
// own thread), and as a --video with its sound through ffmpeg against the
// time the frames were flown for.
struct OutputCost {
    long png_frames = 0;
    double png_per_s = 0;
    double png_before_per_s = 0;
    double png_kb = 0;  // a picture's size
    long video_frames = 0;
    double video_flown_s = 0;
    std::optional<double> video_wall_s;  // none without ffmpeg
};

OutputCost measure_output_cost(std::uint64_t seed);

// Prints the figures and verdicts; true when both targets are met.
bool print_output_cost(const OutputCost& cost);
