#pragma once

#include <optional>
#include <string_view>

#include "script/command_line.h"
#include "weather/weather.h"

// The weather options the game and the replay tool share: --weather NAME,
// then --wind SPEED and --gusts INTENSITY, each replacing its part.
struct WeatherChoice {
    std::optional<WeatherSettings> settings;  // none when no weather option was given
    bool preset_given = false;
    bool wind_given = false;
    bool gusts_given = false;
};

// Takes `arg` when it is a weather option (reading its value from `line`);
// false for any other argument. Throws UsageError for a bad value or an
// option given twice.
bool read_weather_option(CommandLine& line, std::string_view arg, WeatherChoice& choice);

// The options' lines in --help.
extern const char* const WEATHER_OPTIONS_HELP;
