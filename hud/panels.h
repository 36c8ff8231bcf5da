#pragma once

#include <SDL_rect.h>

#include <array>
#include <string>

#include "hud/text.h"

struct Canvas;
struct Hud;
struct Objectives;
struct Plane;

// The thirteen lines of the flight indicators panel, top to bottom.
std::array<std::string, 13> flight_indicator_lines(const Plane& plane);

// The translucent panel at the top left with the thirteen lines, on a window W wide.
void draw_flight_indicators(Canvas& canvas, Hud& hud, const Plane& plane, double W);

// The same in two steps, so that the background can go down with the scene
// when nothing drawn between them overlaps it: the lines for the plane's
// state and the panel's background, then the lines over it.
struct FlightIndicators {
    std::array<const TextLine*, PANEL_LINES> lines;
    SDL_Rect background;
};
FlightIndicators flight_indicators(Hud& hud, const Plane& plane, double W);
void draw_indicator_lines(Canvas& canvas, const FlightIndicators& indicators, double W);

// Evaluates and latches the three objectives and, when a frame is given,
// draws the objectives panel at the top right of it (a window W wide), on
// the indicators' backdrop when `backdrop` (the assist is on).
void objectives_panel(Objectives& objectives, const Plane& plane, Canvas* frame, Hud& hud, double W, bool backdrop);
