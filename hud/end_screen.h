#pragma once

#include <SDL_rect.h>

#include <array>
#include <string>
#include <vector>

#include "hud/text.h"

struct Canvas;
struct Hud;

inline constexpr int MAX_CAUSE_ROWS = 8;

// The end screen's lines as rendered, kept over its passes, and where the
// last pass drew its three blocks (an empty box for one not drawn): they
// stand in one column, message, title, then the report or the cause, and
// never overlap.
struct EndTexts {
    TextLine title;
    TextLine message;
    std::array<TextLine, MAX_CAUSE_ROWS> cause;
    SDL_Rect message_box{0, 0, 0, 0};
    SDL_Rect title_box{0, 0, 0, 0};
    SDL_Rect under_box{0, 0, 0, 0};  // the landing report's panel, or the cause's backdrop
};

// What tells W on the end screen, where it shows extras already.
inline constexpr const char* WATCH_HINT = "W: watch the last 30 s again";

// What an end screen says: its title and message; a challenge's landing
// report, if any; and with the assist on, the cause of the end in words (a
// report says it already) and, when R flies again, how to go on (the
// report's last line when there is one).
struct EndScreenText {
    const char* title = "";
    const char* message = "";
    const std::vector<std::string>* report = nullptr;
    bool show_cause = false;
    std::string cause;  // one line per rule that fired
    bool can_retry = false;
    bool can_watch = false;  // W shows the flight's last seconds again (WATCH_HINT)
    bool back_to_menu = false;  // a flight from the title menu: the way back is said, assist or not
};

// The end screen's texts over the frame as drawn so far, on a window of W x H.
// The message and the title stand where the plain game has them, unless the
// block under the title would overlap the title: then the three are raised
// together (never above the window's top) so the block fits under it.
void draw_end_screen(Canvas& canvas, Hud& hud, EndTexts& texts, double W, double H, const EndScreenText& text);
