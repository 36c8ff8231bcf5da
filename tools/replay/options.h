#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "script/command_line.h"
#include "script/flight_script.h"
#include "script/weather_option.h"

// The replay tool's command line.
struct ReplayOptions {
    bool help = false;
    bool version = false;
    bool airports = false;  // print the airports' runways instead of flying
    bool limits = false;    // print the crash rules' limits instead of flying
    bool summary = false;   // an account of the flight instead of the CSV
    bool assist = false;    // the pictures show the flight assist (as F2 in the game)
    std::string script;     // a path, or - for standard input
    std::optional<std::string> png_dir;
    long every = 1;                    // every N-th frame, and the last
    std::optional<WindowSize> size;    // wins over the script's `window`
    std::optional<std::string> ghost;  // with --png: a flight script drawn as a ghost
    std::optional<std::string> wav;    // also render the flight's sound into this WAV file
    WeatherChoice weather;             // wins over the script's `weather` statement
    std::optional<std::string> video;  // also write the flight as a video into this file
    bool lossless = false;             // with --video: every pixel and sample kept
    std::int64_t from_ms = 0;          // with --video: the part of the flight it shows
    std::optional<std::int64_t> to_ms;
};

extern const char* const REPLAY_USAGE;

// Reads the arguments after the program name. Throws UsageError.
ReplayOptions parse_options(int argc, const char* const* argv);

// The whole --help text: usage, options, script keys, exit statuses.
std::string replay_help();
