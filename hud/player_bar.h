#pragma once

// The recordings' player's bar: the playhead's time and the flight's length,
// paused or playing and the speed, and the timeline with the flight's events
// marked, on an opaque dark strip across the window's bottom, or just above
// the aircraft when the aircraft reaches down into it and there is room
// there under the panels (else at the bottom: it fades soon). White on the strip
// stands at over 15:1 and every mark at over 4.5:1, whatever the scene; the
// strip keeps its height whatever its text says.

#include <SDL_rect.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hud/text.h"
#include "render/canvas.h"
#include "replay_player/timeline.h"

struct Canvas;
struct Hud;
struct SDL_Surface;

struct PlayerBarView {
    std::int64_t shown_ms = 0;  // the flight's time at the end of the frame shown
    std::int64_t total_ms = 0;  // at the end of the last frame
    bool paused = false;
    int speed = 0;  // a power of two
    const std::vector<FlightEvent>* events = nullptr;
    int shown = 255;  // 255: wholly shown; less while it fades
};

// The bar's rendered text and picture, kept between frames.
struct PlayerBar {
    PlayerBar() = default;
    PlayerBar(const PlayerBar&) = delete;
    PlayerBar& operator=(const PlayerBar&) = delete;
    ~PlayerBar();

    TextLine left;
    TextLine right;
    SDL_Surface* picture = nullptr;  // the bar drawn, W x its height
    SDL_Rect box{0, 0, 0, 0};        // where it was drawn last
    SDL_Rect track{0, 0, 0, 0};      // the timeline, in the window
};

// The bar's height in a window of this font.
int player_bar_height(const Hud& hud);

// Where the bar goes in a W x H window: the bottom, unless the aircraft's
// lines (`aircraft`, first to end) reach into it; then right above them,
// when that is below the panels' lowest line `panels_end`.
SDL_Rect player_bar_box(const Hud& hud, int W, int H, Band aircraft, int panels_end);

// Draws the bar into `box` of the frame, faded to `view.shown`.
void draw_player_bar(Canvas& canvas, Hud& hud, PlayerBar& bar, const SDL_Rect& box, const PlayerBarView& view);

// The timeline's point (0 to 1) under x, y; negative when it is not on it.
double player_bar_fraction(const PlayerBar& bar, int x, int y);

// "1:23.4", "1:02:03.4": the flight's time as the bar shows it.
std::string played_time(std::int64_t ms);
