#include "weather/weather.h"

#include <algorithm>

#include "flight/plane.h"
#include "weather/wind_profile.h"

namespace {

// Keeps the turbulence's draws apart from any other use of the same seed.
constexpr std::uint64_t TURBULENCE_STREAM = 0x7765617468657221ULL;

}  // namespace

const WeatherPreset* find_weather_preset(std::string_view name) {
    const auto it = std::find_if(WEATHER_PRESETS.begin(), WEATHER_PRESETS.end(),
                                 [&](const WeatherPreset& p) { return p.name == name; });
    return it == WEATHER_PRESETS.end() ? nullptr : &*it;
}

double steady_wind(const WeatherSettings& settings, double height) {
    // A wind from ahead blows against the direction of flight.
    return -settings.wind * wind_profile(height);
}

Weather::Weather(const WeatherSettings& s, std::uint64_t seed) : settings(s), turbulence(seed ^ TURBULENCE_STREAM) {}

Wind step_weather(Weather& weather, double position, double altitude, double airspeed, double dt) {
    const WeatherSettings& s = weather.settings;
    const double height = altitude + WING_HEIGHT;
    Wind wind{steady_wind(s, height), 0};
    if (s.microburst) {
        const BurstWind burst = microburst_wind(*s.microburst, position, height);
        wind.horizontal += burst.u;
        wind.vertical += burst.w;
    }
    if (s.gusts > 0) {
        const Gust gust = step_turbulence(weather.turbulence, gust_scales(height, s.gusts), airspeed, dt);
        wind.horizontal += gust.u;
        wind.vertical += gust.w;
    }
    return wind;
}

void blow_on(Weather& weather, Plane& plane, double dt) {
    // The turbulence is swept past at the airspeed the last step left.
    const Wind wind = step_weather(weather, plane.position, plane.altitude, plane.airspeed(), dt);
    plane.wind_horizontal = wind.horizontal;
    plane.wind_vertical = wind.vertical;
}
