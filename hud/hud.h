#pragma once

#include <array>
#include <vector>

#include "hud/menu_panel.h"
#include "hud/overlays.h"
#include "hud/text.h"

// What the heads-up display draws with and keeps between frames: the fonts,
// and the lines of its panels and overlays as last rendered, each rendered
// again only when its text changes. The game holds one; the hud's drawing
// takes it with the frame to draw on and what it shows.
// A menu's lines as last rendered (hud/menu_panel.cpp).
struct MenuText {
    MenuFonts fonts;
    TextLine title;
    std::array<TextLine, MAX_DETAIL_ROWS> status;
    std::array<TextLine, MAX_MENU_ITEMS> items;
    std::array<TextLine, MAX_MENU_ITEMS * MAX_DETAIL_ROWS> details;
};

struct Hud {
    Fonts fonts;
    PanelText panel_text;
    OverlayText overlay_text;
    std::vector<TextLine> report_text;  // the landing report's lines
    MenuText menu_text;                 // the menus'
};
