#pragma once

#include <string>
#include <vector>

struct Canvas;
struct Hud;

// A challenge's landing report in a panel of the instruments' style, under
// the end texts on a window of W x H; nothing for no lines.
void draw_landing_report(Canvas& canvas, Hud& hud, const std::vector<std::string>& lines, double W, double H);
