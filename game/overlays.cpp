/*
 * Draws the text panels laid over the game's frame: flight assist, help and the paused line. Each
 * one renders its text first, because the box is sized from the rendered images, then fills the
 * box and copies the text on top. The images come from render_line with a slot in
 * game.overlay_text for each line, and blit tints them only for the length of one copy.
 */
#include "game/overlays.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/assist.h"
#include "game/game_state.h"
#include "game/help_text.h"

namespace {

// The flight indicators panel: lines 25 pixels apart from 15 pixels down,
// 13 of them on a background 355 pixels high.
constexpr int LINE_PITCH = 25;
constexpr int FIRST_LINE = 15;
// The 30 is FIRST_LINE above and below the lines: 13 lines give 30 + 25 * 13 = 355.
constexpr int INDICATORS_BOTTOM = 30 + LINE_PITCH * PANEL_LINES;
constexpr int PANEL_GAP = 10;
// The help is long, so its lines sit closer.
constexpr int HELP_LINE_PITCH = 21;
constexpr int HELP_MARGIN = 20;
constexpr int PAUSED_MARGIN = 12;

constexpr Color amber = yellow;
constexpr Color red{235, 45, 35};

void blit(Game& game, SDL_Surface* text, int x, int y, Color color = white) {
    // Color modulation multiplies the image's own color, so white text takes on exactly this
    // color. It stays set on the surface, hence the reset to 255 after the copy.
    SDL_SetSurfaceColorMod(text, color.r, color.g, color.b);
    // A local rectangle, since SDL writes the clipped area back into it.
    SDL_Rect at{x, y, text->w, text->h};
    SDL_BlitSurface(text, nullptr, game.canvas.frame, &at);
    SDL_SetSurfaceColorMod(text, 255, 255, 255);
}

// The panels' translucent grey, laid twice so that white text stays
// readable over white clouds.
void dark_panel(Game& game, const SDL_Rect& box) {
    fill_translucent(game.canvas, box, grey);
    fill_translucent(game.canvas, box, grey);
}

Color warning_color(Warning warning) {
    switch (warning) {
        case Warning::near: return amber;
        case Warning::past: return red;
        default: return white;
    }
}

}  // namespace

void draw_assist_panel(Game& game) {
    const auto lines = assist_lines(*game.plane);
    std::array<SDL_Surface*, ASSIST_LINES> images{};
    int widest = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        images[n] = render_line(game.overlay_text.assist[n], game.fonts.panel, lines[n].text).image;
        widest = std::max(widest, images[n]->w);
    }
    const int top = INDICATORS_BOTTOM + PANEL_GAP;
    // The width leaves a hundredth of the window on each side of the widest line: at a width of
    // 1000 the text starts at 10 and the box is widest + 20 wide.
    fill_translucent(game.canvas,
                     SDL_Rect{0, top, pixel_edge(0.02 * game.W + widest), 30 + LINE_PITCH * ASSIST_LINES}, grey);
    const int left = pixel_edge(0.01 * game.W);
    for (std::size_t n = 0; n < lines.size(); ++n)
        blit(game, images[n], left, top + FIRST_LINE + LINE_PITCH * static_cast<int>(n),
             warning_color(lines[n].warning));
}

void draw_help(Game& game) {
    std::vector<std::string> lines = controls_lines();
    lines.emplace_back();
    for (std::string& line : limits_lines()) lines.push_back(std::move(line));
    lines.emplace_back();
    lines.emplace_back("F1: back to the game");
    // Lines past MAX_HELP_LINES are left out, which keeps the indexes within the image array and
    // the text slots.
    const std::size_t count = std::min<std::size_t>(lines.size(), MAX_HELP_LINES);

    std::array<SDL_Surface*, MAX_HELP_LINES> images{};
    int widest = 0;
    for (std::size_t n = 0; n < count; ++n) {
        // The image stays null and the line keeps its number, so the gap is one line pitch high
        // and the drawing loop skips it.
        if (lines[n].empty()) continue;  // a gap between the blocks
        images[n] = render_line(game.overlay_text.help[n], game.fonts.panel, lines[n]).image;
        widest = std::max(widest, images[n]->w);
    }
    const int w = widest + 2 * HELP_MARGIN;
    const int h = 2 * FIRST_LINE + HELP_LINE_PITCH * static_cast<int>(count);
    const int left = pixel_edge(game.W / 2 - w / 2.0);
    // A box taller than the window starts at its top edge, so the first lines stay visible: 20
    // lines make it 450 high, and in a window 400 high the centred top of -25 becomes 0.
    const int top = std::max(0, pixel_edge(game.H / 2 - h / 2.0));
    dark_panel(game, SDL_Rect{left, top, w, h});
    for (std::size_t n = 0; n < count; ++n)
        if (images[n]) blit(game, images[n], left + HELP_MARGIN, top + FIRST_LINE + HELP_LINE_PITCH * static_cast<int>(n));
}

void draw_paused_line(Game& game) {
    SDL_Surface* line = render_line(game.overlay_text.paused, game.fonts.panel, PAUSED_LINE).image;
    const int left = pixel_edge(game.W / 2 - line->w / 2.0);
    const int top = pixel_edge(game.H / 2 - line->h / 2.0);
    dark_panel(game, SDL_Rect{left - PAUSED_MARGIN, top - PAUSED_MARGIN, line->w + 2 * PAUSED_MARGIN,
                              line->h + 2 * PAUSED_MARGIN});
    blit(game, line, left, top);
}
