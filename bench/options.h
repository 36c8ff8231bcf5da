#pragma once

#include <string>

#include "session/present_way.h"
#include "script/command_line.h"
#include "script/flight_script.h"

// The benchmark's command line.
struct BenchOptions {
    int width = DEFAULT_WINDOW_SIZE.w;  // frame size, px
    int height = DEFAULT_WINDOW_SIZE.h;
    bool window = false;                      // the planned flight in a real window, presenting timed apart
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
    "  --version      show the version and exit";
// The help above says it in words.
static_assert(DEFAULT_WINDOW_SIZE.w == 960 && DEFAULT_WINDOW_SIZE.h == 720);

// What --help prints: the usage and its options.
std::string bench_help();

// Reads the arguments after the program name. Throws UsageError.
BenchOptions parse_bench_options(int argc, const char* const* argv);
