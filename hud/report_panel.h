#pragma once

#include <SDL_rect.h>

#include <string>
#include <vector>

struct Canvas;
struct Hud;

// A challenge's landing report in a panel of the instruments' style, under
// the end texts on a window of W x H.

// The report's rows as rendered and the panel's place.
struct ReportPanel {
    SDL_Rect box{0, 0, 0, 0};
    std::size_t rows = 0;
};

// Renders the lines, a line too wide for the window wrapped, and gives the
// panel's place: centred, under the window's middle, raised as far as a
// short window needs. No rows for no lines.
ReportPanel landing_report_panel(Hud& hud, const std::vector<std::string>& lines, double W, double H);

// The panel with the rows last rendered, at its box.
void draw_landing_report(Canvas& canvas, Hud& hud, const ReportPanel& panel);
