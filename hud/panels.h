#pragma once

#include <SDL_rect.h>

#include <array>
#include <string>

#include "hud/text.h"

struct Game;
struct Plane;

// The thirteen lines of the flight indicators panel, top to bottom.
std::array<std::string, 13> flight_indicator_lines(const Plane& plane);

// The translucent panel at the top left with the thirteen lines.
void draw_flight_indicators(Game& game);

// The same in two steps, so that the background can go down with the scene
// when nothing drawn between them overlaps it: the lines for the plane's
// state and the panel's background, then the lines over it.
struct FlightIndicators {
    std::array<const TextLine*, PANEL_LINES> lines;
    SDL_Rect background;
};
FlightIndicators flight_indicators(Game& game);
void draw_indicator_lines(Game& game, const FlightIndicators& indicators);

// With the assist on, the objectives stand on the indicators' translucent
// backdrop, reaching this far down and to this many pixels from the right edge.
inline constexpr int OBJECTIVES_TOP = 5;
inline constexpr int OBJECTIVES_BOTTOM = 115;
inline constexpr int OBJECTIVES_RIGHT_MARGIN = 40;

// Evaluates and latches the three objectives and, when frames are drawn,
// draws the objectives panel at the top right.
void objectives_panel(Game& game);
