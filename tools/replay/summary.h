#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/flight_step.h"
#include "flight/plane.h"
#include "practice/landing_report.h"
#include "world/objectives.h"

// A human-readable account of a flight, gathered frame by frame from the
// game's own state: the crash causes are those the flight step recorded.

// A moment of the flight: its frame and where the aircraft was.
struct FlightMoment {
    long frame = 0;
    double position = 0;  // m
    double value = 0;     // what made the moment: a speed, an altitude
};

struct ListedTouchdown {
    long frame = 0;
    double position = 0;          // m
    int airport = 0;              // 0: outside every runway
    double vertical_speed = 0;    // m/s, as the hard-landing rule tested it
    double pitch = 0;             // degrees, as the tail-strike rule tested it
    double horizontal_speed = 0;  // m/s
};

// Touchdowns listed one by one; a flight with more is only counted past these.
inline constexpr std::size_t LISTED_TOUCHDOWNS = 100;

struct FlightSummary {
    long frames = 0;
    double time = 0;                         // s
    std::optional<FlightMoment> lift_off;    // value: horizontal speed
    std::optional<FlightMoment> highest;     // value: altitude
    std::optional<FlightMoment> fastest;     // value: collinear speed
    std::array<long, 3> objective_frames{};  // 0: not met
    std::vector<ListedTouchdown> touchdowns;
    long touchdown_count = 0;
    GameEnd end = GameEnd::none;
};

// Takes in one frame, after the game has run it.
void observe_frame(FlightSummary& summary, long frame, double dt, const Plane& plane, const Objectives& objectives,
                   GameEnd end, const std::optional<Touchdown>& touchdown);

// The account, several lines of text; `plane` is the aircraft after the last frame.
std::string summary_text(const FlightSummary& summary, const Plane& plane, const Objectives& objectives);

// The landing report of the flight's last touchdown, with its score and
// hints, as a challenge's end screen shows it; `start` names the challenge.
std::string landing_report_text(const LandingTrack& landing, const Plane& plane, GameEnd end,
                                const std::optional<std::string>& start);
