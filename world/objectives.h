#pragma once

#include <array>
#include <functional>
#include <string>

struct Plane;
struct Random;

// The three objectives, in display order, and their tests. A test that has
// once given true is replaced by one that always does, so a met objective
// stays met.
struct Objectives {
    std::array<std::string, 3> objectives;
    std::array<std::function<bool(const Plane&)>, 3> conditions;
    std::array<bool, 3> met{};  // latched
    int target_altitude = 0;
    // The panel shows and latches the objectives from this one on; a
    // challenge asks only for the landing.
    int first_shown = 0;
};

inline constexpr double TAKEOFF_ALTITUDE = 40;    // m, strictly above
inline constexpr double LANDED_SPEED = 5;         // m/s, strictly below
inline constexpr int MIN_TARGET_ALTITUDE = 1000;  // m
inline constexpr int MAX_TARGET_ALTITUDE = 3000;  // m

// A whole number rounded to a multiple of 100, an exact half to the even multiple.
int round_to_hundred(int value);

// The objectives with the target altitude drawn from the random source.
Objectives setup_objectives(Random& random);
Objectives make_objectives(int target_altitude);

// Evaluates test n and latches it when met.
bool check_objective(Objectives& objectives, int n, const Plane& plane);

// How a frame ends the game, if it does.
enum class GameEnd { none, crashed, outside_runway, success };

// The end checks after the flight step: a crash first, then the ground outside every runway.
GameEnd end_check(const Plane& plane);

// The end screen's texts.
inline constexpr const char* CRASH_MESSAGE = "The aircraft crashed";
inline constexpr const char* OUTSIDE_RUNWAY_MESSAGE = "The aircraft landed outside of a runway";
inline constexpr const char* SUCCESS_MESSAGE = "successful!";
inline constexpr const char* GAME_OVER_TITLE = "Game Over";
inline constexpr const char* SUCCESS_TITLE = "great work!";
