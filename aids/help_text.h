#pragma once

#include <string>
#include <vector>

// What the player is told about the controls and the limits, shared by the
// in-game help (F1) and `flightsim --help`.

// The controls, one line each: the keyboard, then the gamepad.
std::vector<std::string> controls_lines();

// What ends a flight, with the limits worked out from the rules.
std::vector<std::string> limits_lines();

// Both, as `--help` prints them.
std::string controls_help_text();
