#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/command_line.h"

// The game's command line. With no option the game starts as it always has.
struct GameOptions {
    bool help = false;
    bool version = false;
    bool assist = false;  // the flight-assist panel from the start
    std::optional<std::uint64_t> seed;  // the random source's seed; fresh when absent
    std::optional<std::string> record;  // write the flight to this flight script
    std::optional<std::string> play;    // fly this flight script instead of the keys
    bool mute = false;                  // start with the sound off (M turns it on)
    int volume = 100;                   // the sound's level, 0 to 100
};

// Reads the arguments after the program name. Throws UsageError.
GameOptions parse_game_options(int argc, const char* const* argv);

// The one-line usage, shown after a usage error.
extern const char* const GAME_USAGE;

// The whole --help text: usage, options, controls, exit statuses.
std::string game_help();
