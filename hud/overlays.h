#pragma once

#include <SDL_rect.h>

#include <array>
#include <string>
#include <vector>

#include "aids/assist.h"
#include "hud/text.h"
#include "settings/bindings.h"

struct AircraftPictures;
struct Canvas;
struct Hud;
struct Plane;
struct WeatherSettings;
struct View;

inline constexpr int MAX_HELP_LINES = 32;

// Rendered text of the extras drawn over the scene, kept between frames.
struct OverlayText {
    // The assist panel's rows: a line too long for the room is wrapped.
    struct Row {
        std::string text;
        Warning warning = Warning::none;
    };
    std::vector<Row> assist_rows;
    std::array<TextLine, 2 * std::size_t{MAX_ASSIST_LINES}> assist;        // in the panel font
    std::array<TextLine, 2 * std::size_t{MAX_ASSIST_LINES}> assist_small;  // in the small font
    SDL_Rect assist_box{0, 0, 0, 0};  // where the assist panel was drawn last; empty when not
    std::array<TextLine, MAX_HELP_LINES> help;
    TextLine paused;
    TextLine notice;
};

inline constexpr const char* PAUSED_LINE = "Paused - P to resume";

// The flight-assist panel, right of everything the aircraft can reach and
// under the objectives; in a smaller font, its lines wrapped, where the room
// is narrow. Not drawn over a wreck (an end screen's picture).
void draw_assist_panel(Canvas& canvas, Hud& hud, const View& view, const Plane& plane, const AircraftPictures& pictures,
                       double W, double H, const WeatherSettings* weather = nullptr);

// Breaks a line at spaces into rows no wider than `width` pixels in the
// font, each row after the first indented by two spaces. A word longer than
// the width stands on a row of its own.
void wrap_text(TTF_Font* font, const std::string& text, int width, std::vector<std::string>& rows);

// The controls (with the keys as bound) and the limits on a panel in the
// middle of the window; while a recording plays, the player's keys instead.
void draw_help(Canvas& canvas, Hud& hud, double W, double H, const KeyBindings& keys = default_bindings(),
               bool watching = false);

// "Paused - P to resume" (with the key bound to pause) on a small panel in
// the middle of the window.
void draw_paused_line(Canvas& canvas, Hud& hud, double W, double H, const std::string& pause_key = "P");

// A short line on a small panel at the bottom middle of the window (where a
// screenshot went).
void draw_notice(Canvas& canvas, Hud& hud, double W, double H, const std::string& text);
