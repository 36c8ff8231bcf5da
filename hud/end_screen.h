#pragma once

#include <array>
#include <string>
#include <vector>

#include "hud/text.h"

struct Canvas;
struct Hud;

inline constexpr int MAX_CAUSE_ROWS = 8;

// The end screen's lines as rendered, kept over its passes.
struct EndTexts {
    TextLine title;
    TextLine message;
    std::array<TextLine, MAX_CAUSE_ROWS> cause;
};

// What an end screen says: its title and message; a challenge's landing
// report, if any; and with the assist on, the cause of the end in words and,
// when R flies again, how to go on.
// What tells W on the end screen, where it shows extras already.
inline constexpr const char* WATCH_HINT = "W: watch the last 30 s again";

struct EndScreenText {
    const char* title = "";
    const char* message = "";
    const std::vector<std::string>* report = nullptr;
    bool show_cause = false;
    std::string cause;  // one line per rule that fired
    bool can_retry = false;
    bool can_watch = false;  // W shows the flight's last seconds again (WATCH_HINT)
};

// The end screen's texts over the frame as drawn so far, on a window of W x H.
void draw_end_screen(Canvas& canvas, Hud& hud, EndTexts& texts, double W, double H, const EndScreenText& text);
