#pragma once

#include <vector>

#include "hud/overlays.h"
#include "hud/text.h"

// What the heads-up display draws with and keeps between frames: the fonts,
// and the lines of its panels and overlays as last rendered, each rendered
// again only when its text changes. The game holds one; the hud's drawing
// takes it with the frame to draw on and what it shows.
struct Hud {
    Fonts fonts;
    PanelText panel_text;
    OverlayText overlay_text;
    std::vector<TextLine> report_text;  // the landing report's lines
};
