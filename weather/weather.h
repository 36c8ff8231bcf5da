#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "weather/dryden.h"
#include "weather/microburst.h"

struct Plane;

// The weather a flight is flown in: a steady wind growing with height,
// turbulence, and where a challenge puts one, a microburst.
struct WeatherSettings {
    double wind = 0;   // m/s at 10 m, positive from ahead (a headwind), negative from behind
    double gusts = 0;  // m/s: the turbulence's vertical standard deviation near the ground
    std::optional<Microburst> microburst;
    bool operator==(const WeatherSettings&) const = default;
};

// The figures a wind's and a gust intensity's value may take, so that the
// aircraft can still be flown.
inline constexpr double MAX_WIND = 40;   // m/s
inline constexpr double MAX_GUSTS = 10;  // m/s

// The named weathers of --weather. "calm" is still air: the flight is flown
// as without weather. The gusts are the handbook's light, moderate and
// severe turbulence near the ground (0.1 of a 15, 30 and 45 knot wind at 20 ft).
struct WeatherPreset {
    std::string_view name;
    double wind;
    double gusts;
};
inline constexpr std::array<WeatherPreset, 4> WEATHER_PRESETS = {{
    {"calm", 0, 0},
    {"breezy", 5, 0.77},
    {"gusty", 10, 1.54},
    {"stormy", 15, 2.31},
}};
const WeatherPreset* find_weather_preset(std::string_view name);

// The height of the wings over the wheels, where the aircraft meets the wind.
inline constexpr double WING_HEIGHT = 4;  // m

// The air's velocity over the ground.
struct Wind {
    double horizontal = 0;  // m/s, positive along the direction of flight
    double vertical = 0;    // m/s, positive up
};

// The steady wind at `height` metres: the 10 m wind along the log law.
double steady_wind(const WeatherSettings& settings, double height);

// A flight's weather as it goes: its settings and the turbulence's state.
struct Weather {
    Weather(const WeatherSettings& s, std::uint64_t seed);
    WeatherSettings settings;
    Turbulence turbulence;
};

// The wind the aircraft meets this frame, at `position` and `altitude` (of
// the wheels), flying at `airspeed`, over a frame of `dt` seconds: the steady
// wind, the microburst's and the turbulence advanced by the frame.
Wind step_weather(Weather& weather, double position, double altitude, double airspeed, double dt);

// Sets the aircraft's wind for its next flight step of `dt` seconds.
void blow_on(Weather& weather, Plane& plane, double dt);
