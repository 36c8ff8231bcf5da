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

// Below this height (m), on the way down, the flare is looked for: the
// last rise of the nose before the touchdown.
inline constexpr double FLARE_WATCH_HEIGHT = 300;
// A flare begun this many seconds above the ground at the sink rate it began
// at (2 s: 12 m at 6 m/s) takes the approach's sink rate down to a gentle
// touchdown with the nose raised about 2 degrees.
inline constexpr double FLARE_LEAD = 2;  // s
// A flare that floats further than this (m) makes a long landing.
inline constexpr double LONG_FLOAT = 450;
// Crossing the runway's start higher than this (m) makes a long landing.
inline constexpr double THRESHOLD_HEIGHT = 15;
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
    // The last descent below FLARE_WATCH_HEIGHT before the touchdown: where
    // the flare began (where the nose's last rise began; with no rise, where
    // the sink rate was highest and began to fall), the sink rate then, and
    // the highest pitch after it.
    bool watching = false;
    std::optional<double> flare_height;  // m
    double flare_sink = 0;               // m/s
    double flare_position = 0;           // m
    bool rising = false;                 // the nose came up in the last frame
    double flare_lowest = 0;             // m: the lowest point since the flare began
    double flare_climb = 0;              // m: the most it climbed back from there (a balloon)
    double highest_flare_pitch = 0;      // degrees
    double peak_sink = 0;                // m/s, before the nose came up
    double peak_sink_height = 0;         // m
    double pitch_before = 0;             // degrees, after the frame before
    double sink_before = 0;              // m/s
    double position_before = 0;          // m
    std::optional<double> threshold_height;  // m over the start of the runway last crossed in the air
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
    std::optional<double> flare_height;      // m: where the flare began, none without one
    double flare_sink = 0;                   // m/s then
    double flare_lost_pitch = 0;             // degrees the nose came down after the flare's highest before the touchdown
    double flare_climb = 0;                  // m the aircraft climbed in the flare
    double flare_float = 0;                  // m from where the flare began to the touchdown
    std::optional<double> threshold_height;  // m over the runway's start
    std::vector<std::string> hints;          // one or two, never two that pull opposite ways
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
