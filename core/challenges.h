#pragma once

#include <array>
#include <string>
#include <string_view>

#include "script/challenge_names.h"
#include "weather/weather.h"
#include "world/objectives.h"

struct Plane;

// A practice start: the aircraft set up for one part of a flight, and the
// airport whose runway it is to land and stop on.
struct Challenge {
    const char* name;
    const char* description;  // one line, for `--challenge list`
    int airport;              // numbered from 1, as the runway query numbers them
    double position;          // m
    double altitude;          // m
    double horizontal_speed;  // m/s
    double vertical_speed;    // m/s
    double thrust_level;
    double pitch;            // degrees
    double flap_deflection;  // degrees
    bool gear_down;
    double mass_fuel;  // kg
    WeatherSettings weather;  // still air for most
};

// Named as script/challenge_names.h names them, in its order.
extern const std::array<Challenge, CHALLENGE_COUNT> CHALLENGES;

// The challenge of that name; null for none.
const Challenge* find_challenge(std::string_view name);

// The lines `flightsim --challenge list` prints.
std::string challenge_list();

// Puts the aircraft in the challenge's start state: speeds, controls, fuel,
// and the path's slope and angle of attack worked out as the flight step
// works them out. The screen place is the view's business.
void set_challenge_state(Plane& plane, const Challenge& challenge);

// The one objective: land and stop on the challenge's airport.
Objectives challenge_objectives(const Challenge& challenge, int target_altitude);
