/*
 * Builds a flight's state in stages, for a first start, a restart or a flight of the rules alone.
 * prepare_flight stores the sizes and seeds the random source; start_flight then makes the view,
 * the aircraft and the objectives from them. start_weather writes to the aircraft and reads the
 * challenge, so both must be in place before it.
 */
#include "core/flight.h"

#include "core/challenges.h"
#include "script/weather_words.h"

void prepare_flight(Flight& flight, const PictureSizes& sizes, double W, double H, std::optional<std::uint64_t> seed) {
    flight.sizes = sizes;
    flight.W = W;
    flight.H = H;
    flight.random = Random(seed);
    flight.landscape = make_landscape_rows(sizes.landscape_w, sizes.landscape_h, W);
    flight.city = make_city_rows(sizes.city_w, sizes.city_h, W);
}

void configure_flight_view(Flight& flight, double W, double H) {
    flight.W = W;
    flight.H = H;
    // A later call, as on a resize, keeps the aircraft being flown and only sets the view again.
    const bool first = !flight.plane;
    if (first) flight.plane.emplace(W);
    configure_view(flight.view, W, H, flight.sizes.aircraft.w, flight.sizes.aircraft.h, first, *flight.plane);
}

void start_flight(Flight& flight) {
    configure_flight_view(flight, flight.W, flight.H);
    flight.objectives = setup_objectives(flight.random);
    flight.clouds.clear();
    flight.frame = 0;
    flight.last_frame = 0;
}

void restart_flight(Flight& flight) { restart_flight(flight, flight.random.engine()); }

void restart_flight(Flight& flight, std::uint64_t seed) {
    flight.random = Random(seed);
    // With no aircraft, configure_flight_view takes start_flight's call as a first one again and
    // makes a new aircraft.
    flight.plane.reset();
    flight.landscape = make_landscape_rows(flight.sizes.landscape_w, flight.sizes.landscape_h, flight.W);
    flight.city = make_city_rows(flight.sizes.city_w, flight.sizes.city_h, flight.W);
    flight.view = View{};
    flight.positional_change = 0;
    flight.dt = 0;
    flight.end = GameEnd::none;
    flight.flown_ms = 0;
    flight.cloud_drift = 0;
    start_flight(flight);
}

Flight rules_only_flight(int target_altitude, const Challenge* challenge) {
    Flight flight;
    flight.scene = false;
    flight.plane.emplace(0);
    flight.objectives = make_objectives(target_altitude);
    if (challenge) {
        set_challenge_state(*flight.plane, *challenge);
        flight.objectives = challenge_objectives(*challenge, target_altitude);
        flight.challenge = challenge;
    }
    return flight;
}

void start_weather(Flight& flight, const std::optional<WeatherSettings>& chosen) {
    WeatherSettings settings = flight.challenge ? flight.challenge->weather : WeatherSettings{};
    // Wind and gusts are replaced together: a chosen wind of 5 with gusts 0 also drops a
    // challenge's gusts of 1.54. Its microburst stays.
    if (chosen) {
        settings.wind = chosen->wind;
        settings.gusts = chosen->gusts;
    }
    flight.weather.reset();
    flight.shear = ShearPassage{};
    // Clears the wind an earlier flight left, which still air would not overwrite.
    flight.plane->wind_horizontal = 0;
    flight.plane->wind_vertical = 0;
    if (weather_on(settings)) flight.weather.emplace(settings, flight.random.seed);
}
