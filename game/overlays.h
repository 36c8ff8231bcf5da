#pragma once

#include <array>

#include "game/text.h"

struct Game;

inline constexpr int MAX_HELP_LINES = 32;

// Rendered text of the extras drawn over the scene, kept between frames.
struct OverlayText {
    std::array<TextLine, 5> assist;
    std::array<TextLine, MAX_HELP_LINES> help;
    TextLine paused;
};

inline constexpr const char* PAUSED_LINE = "Paused - P to resume";

// The flight-assist panel, under the flight indicators panel in its style.
void draw_assist_panel(Game& game);

// The controls and the limits on a panel in the middle of the window.
void draw_help(Game& game);

// "Paused - P to resume" on a small panel in the middle of the window.
void draw_paused_line(Game& game);
