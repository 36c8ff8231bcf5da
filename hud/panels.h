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

// The objectives panel at the top right of the frame (a window W wide),
// each box ticked as the flight's step latched it, on the indicators'
// backdrop when `backdrop` (the assist is on).
void objectives_panel(Canvas& frame, Hud& hud, const Objectives& objectives, double W, bool backdrop);

// The box the objectives panel covers on a window W wide: its backdrop's
// with the assist on, and the texts' and boxes' without.
SDL_Rect objectives_box(Hud& hud, const Objectives& objectives, double W, bool backdrop);
