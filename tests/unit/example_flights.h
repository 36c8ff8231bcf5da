#pragma once

// Flies a flight script, of the examples or the tests' own, through the
// core's step as the game and the replay tool do, calling `each` after every
// frame with the flight and what its step did.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/challenges.h"
#include "core/flight.h"
#include "core/flight_step.h"
#include "script/flight_script.h"
#include "world/objectives.h"

inline FlightScript script_file(const std::string& path_from_source) {
    std::ifstream in(std::string(FLIGHTSIM_SOURCE_DIR) + "/" + path_from_source);
    EXPECT_TRUE(in.good()) << path_from_source;
    return parse_script(in);
}

template <class Each>
void fly_script(const FlightScript& script, Each each) {
    Flight flight = rules_only_flight(script.target ? *script.target : MIN_TARGET_ALTITUDE,
                                      script.start ? find_challenge(*script.start) : nullptr);
    flight.random = Random(script.seed.value_or(0));
    start_weather(flight, script.weather);
    const std::vector<WindowEvent> no_events;
    for (const FrameRun& run : script.runs)
        for (std::int64_t n = 0; n < run.frames; ++n) {
            const FlightStep step = step_flight(flight, run.dt_ms, run.keys, no_events);
            each(flight, step);
            if (step.end != GameEnd::none) return;
        }
}

// The examples that land and stop on a runway, and the one that breaks the gear.
inline const std::vector<std::string> LANDING_EXAMPLES = {
    "examples/challenge-approach.flight", "examples/challenge-circuit.flight",
    "examples/challenge-glide.flight",    "examples/challenge-gusty-approach.flight",
    "examples/challenge-short-final.flight", "examples/challenge-tailwind.flight",
    "examples/challenge-windshear.flight", "examples/first-flight.flight",
    "examples/mission.flight"};
inline const std::string HARD_LANDING_EXAMPLE = "examples/hard-landing.flight";
