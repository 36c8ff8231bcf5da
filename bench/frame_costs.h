#pragma once

#include <string>
#include <vector>

// This thread's CPU time in milliseconds: what a frame costs, whatever else
// the machine is doing.
double cpu_ms();

// CPU time of the whole process since it started, in milliseconds.
double process_cpu_ms();

// Wall time since the process started, in milliseconds (to the kernel's
// clock tick, 10 ms), or since the first call when that cannot be read.
double process_age_ms();

// The machine's load averages over 1, 5 and 15 minutes, as the kernel gives them.
std::string load_average();

// The q-th quantile (0 to 1) of the samples, by the nearest rank.
double quantile(std::vector<double> samples, double q);

// Wall time since some fixed moment, in milliseconds.
double wall_ms();

// Median wall and CPU time of one plain alpha blend of a whole w x h frame:
// a full-frame ARGB8888 picture whose every pixel is translucent, blended
// over an opaque frame. The yardstick the frame costs are given against.
struct BlendCost {
    double wall_ms;
    double cpu_ms;
};
BlendCost frame_blend(int w, int h, int repeats);

// Peak resident memory of the process so far, in MB.
double peak_rss_mb();
