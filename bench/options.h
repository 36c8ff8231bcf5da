#pragma once

#include "game/command_line.h"

// The benchmark's command line.
struct BenchOptions {
    int width = 960;  // frame size, px
    int height = 720;
    bool help = false;
    bool version = false;
};

inline constexpr const char* BENCH_USAGE =
    "usage: flightsim-bench [--size WxH] [--help] [--version]\n"
    "  --size WxH  draw the frames at W x H pixels (default 960x720)\n"
    "  --help      show this and exit\n"
    "  --version   show the version and exit\n";

// Reads the arguments after the program name. Throws UsageError.
BenchOptions parse_bench_options(int argc, const char* const* argv);
