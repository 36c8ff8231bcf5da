#pragma once

#include <cstdint>
#include <vector>

// What weather (--weather stormy, and a microburst) adds to a frame: two
// games fly the same take-off and climb side by side, frame by frame, one in
// still air and one in the weather; the weather's own step is then timed
// alone over the states the weather flight went through.
struct WeatherCost {
    std::vector<double> plain_ms;    // CPU time of a frame in still air
    std::vector<double> weather_ms;  // of a frame in the weather
    double step_ms = 0;              // the weather's step alone, mean of a frame
    long steps = 0;                  // how many steps that mean is of
};

WeatherCost measure_weather_cost(int width, int height, std::uint64_t seed);

// Prints the figures and a verdict; true when the weather's step adds less
// than the target to the median frame.
bool print_weather_cost(const WeatherCost& cost);
