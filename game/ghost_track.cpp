/*
 * Flies a recorded flight again from its script and stores where the aircraft was after each
 * frame, so that its place can later be looked up by time. ghost_track sets up plane, objectives
 * and weather, steps them through the script's runs and stops where the flight ends; ghost_at then
 * searches that time-ordered list without changing it.
 */
#include "game/ghost_track.h"

#include <algorithm>
#include <optional>

#include "flight/plane.h"
#include "game/challenges.h"
#include "script/weather_words.h"
#include "weather/weather.h"
#include "world/objectives.h"
#include "world/random.h"

std::vector<GhostPoint> ghost_track(const FlightScript& script) {
    std::vector<GhostPoint> track;
    Plane plane(0);
    Objectives objectives = make_objectives(script.target ? *script.target : MIN_TARGET_ALTITUDE);
    if (script.start) {
        const Challenge& challenge = *find_challenge(*script.start);
        set_challenge_state(plane, challenge);
        objectives = challenge_objectives(challenge, objectives.target_altitude);
    }
    // The recorded flight's weather, as the game set it up: the challenge's,
    // its wind and gusts replaced by the script's.
    WeatherSettings sky = script.start ? find_challenge(*script.start)->weather : WeatherSettings{};
    if (script.weather) {
        sky.wind = script.weather->wind;
        sky.gusts = script.weather->gusts;
    }
    std::optional<Weather> weather;
    if (weather_on(sky)) weather.emplace(sky, script.seed.value_or(0));
    long frame = 0;
    long last_frame = 0;
    std::int64_t time_ms = 0;
    for (const FrameRun& run : script.runs)
        for (std::int64_t n = 0; n < run.frames; ++n) {
            ++frame;
            apply_controls(plane, run.keys, frame, last_frame);
            if (weather) blow_on(*weather, plane, run.dt_ms / 1000.0);
            plane.update_physics(run.dt_ms / 1000.0);
            time_ms += run.dt_ms;
            // Stored before the end tests below, so the frame that ends the flight is still part
            // of the track.
            track.push_back({time_ms, plane.position, plane.altitude, plane.pitch, plane.gear_down});
            if (end_check(plane) != GameEnd::none) return track;
            bool all_met = true;
            // The check stands before && so that it runs for each shown objective, even after an
            // earlier one has failed.
            for (int k = objectives.first_shown; k < 3; ++k) all_met = check_objective(objectives, k, plane) && all_met;
            for (int k = 0; k < objectives.first_shown; ++k)
                all_met = objectives.conditions[static_cast<std::size_t>(k)](plane) && all_met;
            if (all_met) return track;
        }
    return track;
}

// Gives the last point at or before time_ms, or null before the first point and for an empty
// track. The last point holds for one more frame of its own length: with points at 20, 40 and 60
// ms, 80 still gives the last and 81 gives null.
const GhostPoint* ghost_at(const std::vector<GhostPoint>& track, std::int64_t time_ms) {
    const auto after = std::upper_bound(track.begin(), track.end(), time_ms,
                                        [](std::int64_t t, const GhostPoint& p) { return t < p.time_ms; });
    if (after == track.begin()) return nullptr;
    if (after == track.end() &&
        time_ms > track.back().time_ms + (track.size() > 1 ? track.back().time_ms - track[track.size() - 2].time_ms
                                                           : track.back().time_ms))
        return nullptr;
    return &*(after - 1);
}
