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
struct EndScreenText {
    const char* title = "";
    const char* message = "";
    const std::vector<std::string>* report = nullptr;
    bool show_cause = false;
    std::string cause;  // one line per rule that fired
    bool can_retry = false;
    bool back_to_menu = false;  // a flight from the title menu: the way back is said, assist or not
};

// The end screen's texts over the frame as drawn so far, on a window of W x H.
void draw_end_screen(Canvas& canvas, Hud& hud, EndTexts& texts, double W, double H, const EndScreenText& text);
