#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/flight_step.h"
#include "flight/plane.h"
#include "world/objectives.h"

// The landing of a flight, gathered frame by frame from the game's own state,
// and what the landing report, its score and its hints make of it. The game's
// challenge end screen and `flightsim-replay --summary` both use this.

inline constexpr double FLARE_CHECK_HEIGHT = 10;  // m: the sink rate the flare hint quotes
inline constexpr double FEET_PER_METRE = 1 / 0.3048;

struct LandingTrack {
    double altitude = 0;  // after the frame before
    // The last touchdown the flight's steps found.
    bool touched_down = false;
    double touchdown_position = 0;        // m
    double touchdown_sink = 0;            // m/s, positive down, as the hard-landing rule tested it
    double touchdown_pitch = 0;           // degrees, as the tail-strike rule tested it
    double touchdown_speed = 0;           // m/s, horizontal
    double tail_strike_pitch = 0;         // degrees
    std::optional<double> sink_at_check;  // m/s, the last time the aircraft sank through 10 m
    std::optional<double> stop_position;  // m: first frame below the landed speed on a runway after it
    double highest_ground_pitch = 0;      // degrees, on the ground before any touchdown (the take-off)
};

// Takes in one frame, after the game has run it, with the touchdown its step found.
void observe_landing(LandingTrack& track, const Plane& plane, const std::optional<Touchdown>& touchdown);

// The figures of the report, worked out once the flight has ended.
struct LandingReport {
    bool landed = false;                  // touched down at least once
    double sink = 0;                      // m/s
    double pitch = 0;                     // degrees
    double pitch_margin = 0;              // degrees to the tail-strike pitch
    double past_start = 0;                // m past the start of the runway touched (negative: short of it)
    int airport = 0;                      // of the runway touched, 0 for none
    double speed = 0;                     // m/s
    std::optional<double> stop_distance;  // m from the touchdown
    std::optional<double> runway_left;    // m from the stop to the runway's end
    GameEnd end = GameEnd::none;
    std::string cause;  // for a crash or an end outside the runways: what happened, with the margin
    int score = 0;      // 0 to 100
    std::string grade;
    std::vector<std::string> hints;  // one or two
};

// `plane` is the aircraft after the last frame; `end` how the flight ended.
LandingReport landing_report(const LandingTrack& track, const Plane& plane, GameEnd end);

// The report's lines, as the end screen shows them and the summary prints them.
std::vector<std::string> landing_report_lines(const LandingReport& report);

// The parts of the score, each 0 to its weight; written out in the manual (docs/manual.md).
double sink_points(double sink, double crash_sink);
double touchdown_points(double past_start);
double pitch_points(double margin);
double stop_points(std::optional<double> runway_left);
std::string grade_of(int score);
