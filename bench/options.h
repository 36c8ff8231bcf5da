#pragma once

#include "script/command_line.h"
#include "game/present_way.h"

// The benchmark's command line.
struct BenchOptions {
    int width = 960;  // frame size, px
    int height = 720;
    bool window = false;  // the planned flight in a real window, presenting timed apart
    PresentWay present = PresentWay::choose;  // how that window shows its frames
    bool help = false;
    bool version = false;
};

inline constexpr const char* BENCH_USAGE =
    "usage: flightsim-bench [--size WxH] [--window [--present WAY]] [-h | --help] [--version]\n"
    "  --size WxH     draw the frames at W x H pixels (default 960x720)\n"
    "  --window       fly the planned take-off and climb in a real window of that\n"
    "                 size, timing the presenting of each frame apart from its drawing\n"
    "  --present WAY  with --window: auto (as the game chooses), surface or texture\n"
    "  --help         show this and exit\n"
    "  --version      show the version and exit\n";

// Reads the arguments after the program name. Throws UsageError.
BenchOptions parse_bench_options(int argc, const char* const* argv);
