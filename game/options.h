#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// The game's command line. With no option the game starts as it always has.
struct GameOptions {
    bool help = false;
    bool version = false;
    bool assist = false;  // the flight-assist panel from the start
    std::optional<std::uint64_t> seed;  // the random source's seed; fresh when absent
    std::optional<std::string> record;  // write the flight to this flight script
    std::optional<std::string> play;    // fly this flight script instead of the keys
};

// A command line the game cannot follow; the message is one line.
struct OptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name. Throws OptionError.
GameOptions parse_game_options(int argc, const char* const* argv);

// The one-line usage, shown after a usage error.
extern const char* const GAME_USAGE;

// The whole --help text: usage, options, controls, exit statuses.
std::string game_help();
