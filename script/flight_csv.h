#pragma once

#include <array>
#include <string>

#include "world/objectives.h"

struct Plane;

// The replay's CSV (docs/flight-script.md): one row per frame with the
// aircraft's state, the latched objectives and how the frame ended the game.
inline constexpr const char* CSV_HEADER =
    "frame,dt,thrust_level,pitch,flap_deflection,gear_down,spoilers,brakes,position,altitude,"
    "horizontal_speed,vertical_speed,slope,angle_of_attack,mass_fuel,crashed,airport,next_runway,"
    "takeoff,altitude_reached,landed,end";

// The columns a flight with weather adds after `end`: the airspeed, and the
// wind of the frame's step over the ground.
inline constexpr const char* CSV_WEATHER_HEADER = ",airspeed,wind_horizontal,wind_vertical";

// The `end` column's word: empty, "crashed", "outside_runway" or "success".
const char* end_name(GameEnd end);

// Appends one row, without its newline. Reals round-trip exactly.
void append_csv_row(std::string& out, long frame, double dt, const Plane& plane, const std::array<bool, 3>& met,
                    GameEnd end);

// Appends the weather's columns to a row, each with its leading comma.
void append_csv_weather(std::string& out, const Plane& plane);
