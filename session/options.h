#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "session/present_way.h"
#include "script/command_line.h"
#include "settings/bindings.h"
#include "script/weather_option.h"

// The game's command line. With no option the game starts as it always has.
struct GameOptions {
    bool help = false;
    bool version = false;
    bool assist = false;                      // the flight-assist panel from the start
    std::optional<std::uint64_t> seed;        // the random source's seed; fresh when absent
    std::optional<std::string> record;        // write the flight to this flight script
    std::optional<std::string> play;          // fly this flight script instead of the keys
    std::optional<std::string> challenge;     // a practice start by name, or "list"
    bool scores = false;                      // print the best landings and exit
    std::optional<std::string> scores_of;     // only this challenge's
    bool no_save = false;                     // keep no landing in the scores folder
    std::optional<std::string> ghost;         // a recording to fly against, or "best"
    PresentWay present = PresentWay::choose;  // how frames reach the window
    bool mute = false;                        // start with the sound off (M turns it on)
    int volume = 100;                         // the sound's level, 0 to 100
    bool volume_given = false;                // --volume was given: it wins over the settings file
    bool no_config = false;                   // the settings file is neither read nor written
    bool menu = false;                        // open the title menu instead of the flight
    WeatherChoice weather;                    // --weather, --wind, --gusts
};

// Reads the arguments after the program name. Throws UsageError.
GameOptions parse_game_options(int argc, const char* const* argv);

// The one-line usage, shown after a usage error.
extern const char* const GAME_USAGE;

// The whole --help text: usage, options, controls (with the keys as bound
// in `keys`), exit statuses.
std::string game_help(const KeyBindings& keys);
std::string game_help();
