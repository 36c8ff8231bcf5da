/*
 * Replays a recorded flight through step_flight to tell where its aircraft was at a given time.
 * There are two ways: ghost_track flies the whole script at once into a list that ghost_at
 * searches, while a GhostFlight is flown on bit by bit with fly_ghost_to and then read with
 * ghost_point. Both begin from recorded_start, so they repeat the same flight.
 */
#include "practice/ghost_track.h"

#include <algorithm>

#include "core/challenges.h"
#include "core/flight_step.h"

namespace {

// The recorded flight at its start, as the game started it.
Flight recorded_start(const FlightScript& script) {
    // A script without a target gets the minimum altitude, one without a start gets no challenge,
    // and one without a seed uses 0.
    Flight flight = rules_only_flight(script.target ? *script.target : MIN_TARGET_ALTITUDE,
                                      script.start ? find_challenge(*script.start) : nullptr);
    // The recorded flight's weather, seeded as the game seeded it.
    flight.random = Random(script.seed.value_or(0));
    start_weather(flight, script.weather);
    return flight;
}

GhostPoint point_of(const Flight& flight) {
    const Plane& plane = *flight.plane;
    return {flight.flown_ms, plane.position, plane.altitude, plane.pitch, plane.gear_down};
}

}  // namespace

std::vector<GhostPoint> ghost_track(const FlightScript& script) {
    std::vector<GhostPoint> track;
    Flight flight = recorded_start(script);
    const std::vector<WindowEvent> no_events;
    for (const FrameRun& run : script.runs)
        for (std::int64_t n = 0; n < run.frames; ++n) {
            const FlightStep step = step_flight(flight, run.dt_ms, run.keys, no_events);
            track.push_back(point_of(flight));
            // The frame that ends the flight is already in the track; later frames of the script
            // are dropped.
            if (step.end != GameEnd::none) return track;
        }
    return track;
}

const GhostPoint* ghost_at(const std::vector<GhostPoint>& track, std::int64_t time_ms) {
    // Finds the last point at or before the time, so the track must be in time order. With points
    // at 10, 20 and 30, time 25 gives the point at 20. The last point stays for one more frame: 40
    // still gives it, 41 gives null. An empty track returns null before back() is used.
    const auto after = std::upper_bound(track.begin(), track.end(), time_ms,
                                        [](std::int64_t t, const GhostPoint& p) { return t < p.time_ms; });
    if (after == track.begin()) return nullptr;
    if (after == track.end() &&
        time_ms > track.back().time_ms + (track.size() > 1 ? track.back().time_ms - track[track.size() - 2].time_ms
                                                           : track.back().time_ms))
        return nullptr;
    return &*(after - 1);
}

GhostFlight ghost_flight(FlightScript script) {
    GhostFlight ghost;
    // The script is read here before it is moved from below.
    ghost.flight = recorded_start(script);
    ghost.script = std::move(script);
    return ghost;
}

void fly_ghost_to(GhostFlight& ghost, std::int64_t time_ms) {
    // A flight cannot be stepped backwards, so an earlier time starts it over and flies it again
    // from the first frame.
    if (ghost.last && time_ms < ghost.last->time_ms) {
        ghost.flight = recorded_start(ghost.script);
        ghost.run = 0;
        ghost.in_run = 0;
        ghost.over = false;
        ghost.last.reset();
    }
    const std::vector<WindowEvent> no_events;
    while (!ghost.over) {
        // A loop rather than a single test, so that runs of zero frames are skipped too.
        while (ghost.run < ghost.script.runs.size() && ghost.in_run >= ghost.script.runs[ghost.run].frames) {
            ++ghost.run;
            ghost.in_run = 0;
        }
        if (ghost.run == ghost.script.runs.size()) {
            ghost.over = true;
            break;
        }
        const FrameRun& run = ghost.script.runs[ghost.run];
        // The next frame ends after the time asked for: it waits.
        if (ghost.flight.flown_ms + run.dt_ms > time_ms) break;
        const FlightStep step = step_flight(ghost.flight, run.dt_ms, run.keys, no_events);
        ++ghost.in_run;
        ghost.last = point_of(ghost.flight);
        ghost.last_dt_ms = run.dt_ms;
        if (step.end != GameEnd::none) ghost.over = true;
    }
}

const GhostPoint* ghost_point(const GhostFlight& ghost, std::int64_t time_ms) {
    // Expects fly_ghost_to to have been called for the same time. There is no point before the
    // first frame has ended. Once the flight is over, its last point stays for one frame's length:
    // ending at 30 with frames of 10, it is returned up to 40.
    if (!ghost.last || time_ms < ghost.last->time_ms) return nullptr;
    if (ghost.over && time_ms > ghost.last->time_ms + ghost.last_dt_ms) return nullptr;
    return &*ghost.last;
}
