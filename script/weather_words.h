#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "weather/weather.h"

// The weather as a flight script's `weather` statement and the command line
// name it (docs/flight-script.md, docs/weather.md).

// A bad weather word or figure; the message is one line, ready to show.
struct WeatherWordError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// A decimal number as written by people and by std::to_chars: an optional
// minus sign, digits, an optional fraction and exponent; finite. None for
// anything else.
std::optional<double> decimal_number(std::string_view text);

// A wind (m/s at 10 m, from ahead positive) within +-MAX_WIND; throws
// WeatherWordError naming `what` otherwise.
double wind_figure(std::string_view text, const char* what);
// A gust intensity (m/s) from 0 to MAX_GUSTS.
double gusts_figure(std::string_view text, const char* what);

// The words after `weather`: a preset's name, or `wind SPEED` and `gusts
// INTENSITY` in either order, each at most once. The microburst is never
// written: only a challenge places one.
WeatherSettings weather_from_words(const std::vector<std::string_view>& words);

// The words that give these settings back exactly (no microburst), for a
// recording's `weather` line.
std::string weather_words(const WeatherSettings& settings);

// Weather is on when anything moves the air; calm and none are flown alike.
bool weather_on(const WeatherSettings& settings);
