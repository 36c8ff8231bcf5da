#pragma once

#include <array>
#include <string>

struct Game;
struct Plane;

// The thirteen lines of the flight indicators panel, top to bottom.
std::array<std::string, 13> flight_indicator_lines(const Plane& plane);

// The translucent panel at the top left with the thirteen lines.
void draw_flight_indicators(Game& game);

// Evaluates and latches the three objectives and, when frames are drawn,
// draws the objectives panel at the top right.
void objectives_panel(Game& game);
