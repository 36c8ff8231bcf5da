#pragma once

#include <SDL_rect.h>

#include <array>
#include <string>
#include <vector>

#include <optional>

#include "aids/assist.h"
#include "aids/vsd.h"
#include "hud/text.h"
#include "settings/bindings.h"

struct AircraftPictures;
struct ApproachWatch;
struct Canvas;
struct Hud;
struct Plane;
struct WeatherSettings;
struct View;

inline constexpr int MAX_HELP_LINES = 40;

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
    SDL_Rect vsd_box{0, 0, 0, 0};     // where the vertical situation display was drawn last; empty when not
    TextLine vsd_title;
    std::array<TextLine, MAX_HELP_LINES> help;
    std::array<TextLine, MAX_HELP_LINES> help_small;  // in the small font, for a small window
    std::array<TextLine, MAX_HELP_LINES> help_short;  // the same without the gamepad's lines, for a short one
    TextLine paused;
    TextLine notice;
};

inline constexpr const char* PAUSED_LINE = "Paused - P to resume";

// What the assist's panels show beside the aircraft.
struct AssistInputs {
    const ApproachWatch& approach;
    double frame_seconds = 0;
    std::optional<GhostSpot> ghost;
    const WeatherSettings* weather = nullptr;
};

// The flight-assist panels, right of everything the aircraft can reach and
// under the objectives (aids/vsd.h shares the room out): the text panel, of
// a steady width, its lines wrapped where the room is narrow and in a
// smaller font where it is low; and under it the vertical situation
// display. Not drawn over a wreck (an end screen's picture).
void draw_assist_panels(Canvas& canvas, Hud& hud, const View& view, const Plane& plane,
                        const AircraftPictures& pictures, double W, double H, const AssistInputs& inputs);

// Breaks a line at spaces into rows no wider than `width` pixels in the
// font, each row after the first indented by two spaces. A word longer than
// the width stands on a row of its own.
void wrap_text(TTF_Font* font, const std::string& text, int width, std::vector<std::string>& rows);

struct Challenge;

// The controls (with the keys as bound), the limits and what wins the
// flight (a challenge's, when one is flown) on a dark panel in the middle of
// the window, opaque, so nothing under it is in the way of reading; in the
// small font where the panel font's lines do not fit the window, and
// without the gamepad's lines where even those do not. While a recording
// plays (`watching`), the player's keys instead.
// Gives the panel's box.
SDL_Rect draw_help(Canvas& canvas, Hud& hud, double W, double H, const KeyBindings& keys = default_bindings(),
                   const Challenge* challenge = nullptr, bool watching = false);

// "Paused - P to resume" (with the key bound to pause) on a small panel: in
// the middle of the window, or when that would cover one of `keep_clear`
// (the aircraft, the ghost, the panels), the nearest place to the middle
// that covers none. Gives the panel's box.
SDL_Rect draw_paused_line(Canvas& canvas, Hud& hud, double W, double H, const std::string& pause_key = "P",
                          const std::vector<SDL_Rect>& keep_clear = {});

// The sound is off (M, --mute): a crossed-out loudspeaker on a small dark
// square in the window's top right corner, right of the objectives panel
// and its backdrop, where nothing else is drawn. Gives its box.
SDL_Rect draw_muted_marker(Canvas& canvas, double W);

// A short line on a small panel at the bottom middle of the window (where a
// screenshot went).
void draw_notice(Canvas& canvas, Hud& hud, double W, double H, const std::string& text);
