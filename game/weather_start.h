#pragma once

#include <optional>

#include "weather/weather.h"

struct Game;

// Sets up the weather of the flight about to start: the challenge's, its
// wind and gusts replaced by those a script or the command line chose; none
// in still air. Seeded from the game's seed, so the flight replays exactly.
void start_weather(Game& game, const std::optional<WeatherSettings>& chosen);
