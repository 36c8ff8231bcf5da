#include "practice/ghost_track.h"

#include <algorithm>

#include "core/challenges.h"
#include "core/flight_step.h"

std::vector<GhostPoint> ghost_track(const FlightScript& script) {
    std::vector<GhostPoint> track;
    Flight flight = rules_only_flight(script.target ? *script.target : MIN_TARGET_ALTITUDE,
                                      script.start ? find_challenge(*script.start) : nullptr);
    // The recorded flight's weather, seeded as the game seeded it.
    flight.random = Random(script.seed.value_or(0));
    start_weather(flight, script.weather);
    const std::vector<WindowEvent> no_events;
    for (const FrameRun& run : script.runs)
        for (std::int64_t n = 0; n < run.frames; ++n) {
            const FlightStep step = step_flight(flight, run.dt_ms, run.keys, no_events);
            const Plane& plane = *flight.plane;
            track.push_back({flight.flown_ms, plane.position, plane.altitude, plane.pitch, plane.gear_down});
            if (step.end != GameEnd::none) return track;
        }
    return track;
}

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
