/*
 * Rebuilds the weather for a new flight; game.plane must exist already, as its wind is zeroed
 * here.
 */
#include "game/weather_start.h"

#include "game/challenges.h"
#include "game/game_state.h"
#include "script/weather_words.h"

void start_weather(Game& game, const std::optional<WeatherSettings>& chosen) {
    WeatherSettings settings = game.challenge ? game.challenge->weather : WeatherSettings{};
    if (chosen) {
        // The challenge's other settings stay as they are.
        settings.wind = chosen->wind;
        settings.gusts = chosen->gusts;
    }
    // Cleared first, so still air keeps nothing of the previous flight.
    game.weather.reset();
    game.shear = ShearPassage{};
    game.plane->wind_horizontal = 0;
    game.plane->wind_vertical = 0;
    if (weather_on(settings)) game.weather.emplace(settings, game.random.seed);
}
