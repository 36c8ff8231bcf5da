#include "hud/vsd_draw.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "hud/aids_draw.h"
#include "hud/hud.h"
#include "script/number_format.h"

namespace {

constexpr int LINE_WIDTH = 2;     // px
constexpr int DASH = 6;           // px drawn, then as many left out
constexpr int RUNWAY_THICK = 4;   // px
constexpr int AIRCRAFT_SIZE = 6;  // px from the symbol's middle to its nose
constexpr int MARK_SIZE = 5;      // px: the aim point's and touchdown's ticks, the ghost's box

// A line of LINE_WIDTH square dots along the way, kept inside the plot;
// dashed when asked.
void draw_line(Canvas& canvas, const PixelBox& plot, const PixelLine& line, Color color, bool dashed = false) {
    const double dx = line.to.x - line.from.x;
    const double dy = line.to.y - line.from.y;
    const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::abs(dx), std::abs(dy)))));
    for (int n = 0; n <= steps; ++n) {
        if (dashed && (n / DASH) % 2 == 1) continue;
        const int x = static_cast<int>(std::lround(line.from.x + dx * n / steps)) - LINE_WIDTH / 2;
        const int y = static_cast<int>(std::lround(line.from.y + dy * n / steps)) - LINE_WIDTH / 2;
        if (x < plot.x || y < plot.y || x + LINE_WIDTH > plot.right() || y + LINE_WIDTH > plot.bottom() + 1) continue;
        fill_rect(canvas, SDL_Rect{x, y, LINE_WIDTH, LINE_WIDTH}, color);
    }
}

int px(double v) { return static_cast<int>(std::lround(v)); }

// An upward tick with its tip on the ground.
void draw_tick(Canvas& canvas, const PixelPoint& at, Color color) {
    for (int row = 0; row < MARK_SIZE; ++row)
        fill_rect(canvas, SDL_Rect{px(at.x) - row, px(at.y) - MARK_SIZE + row, 2 * row + 1, 1}, color);
}

// A downward arrow with its tip on the ground, as the scene's marker.
void draw_arrow(Canvas& canvas, const PixelPoint& at, Color color) {
    for (int row = 0; row <= MARK_SIZE; ++row)
        fill_rect(canvas, SDL_Rect{px(at.x) - (MARK_SIZE - row), px(at.y) - MARK_SIZE - 1 + row, 2 * (MARK_SIZE - row) + 1, 1},
                  color);
}

// The aircraft: a wedge with its nose to the right, standing on its
// altitude as the wheels do, so that on the ground it stands on the runway.
void draw_aircraft_symbol(Canvas& canvas, const PixelPoint& at) {
    for (int column = 0; column <= 2 * AIRCRAFT_SIZE; ++column) {
        const int height = 2 * ((2 * AIRCRAFT_SIZE - column) / 3) + 1;
        fill_rect(canvas, SDL_Rect{px(at.x) - AIRCRAFT_SIZE + column, px(at.y) - RUNWAY_THICK - height, 1, height}, white);
    }
}

// The ghost: a box's outline about where its flight was.
void draw_ghost_symbol(Canvas& canvas, const PixelPoint& at) {
    const int left = px(at.x) - MARK_SIZE, top = px(at.y) - MARK_SIZE, side = 2 * MARK_SIZE + 1;
    fill_rect(canvas, SDL_Rect{left, top, side, 1}, VSD_GHOST);
    fill_rect(canvas, SDL_Rect{left, top + side - 1, side, 1}, VSD_GHOST);
    fill_rect(canvas, SDL_Rect{left, top, 1, side}, VSD_GHOST);
    fill_rect(canvas, SDL_Rect{left + side - 1, top, 1, side}, VSD_GHOST);
}

std::string distance_words(double metres) {
    return metres >= 10000 ? format_fixed(metres / 1000, 0) + " km" : format_fixed(metres / 1000, 1) + " km";
}

}  // namespace

void draw_vsd(Canvas& canvas, Hud& hud, const PixelBox& panel, const VsdPicture& v) {
    fill_assist_backdrop(canvas, SDL_Rect{panel.x, panel.y, panel.w, panel.h});
    const PixelBox& plot = v.plot;

    const std::string title =
        "Profile: " + distance_words(v.range) + ", " + format_fixed(v.top, 0) + " m high";
    SDL_Surface* words = render_line(hud.overlay_text.vsd_title, hud.fonts.panel_small, title).image;
    SDL_Rect at{panel.x + VSD_PADDING, panel.y + VSD_PADDING / 2, words->w, words->h};
    SDL_Rect from{0, 0, std::min(words->w, panel.w - 2 * VSD_PADDING), words->h};
    SDL_BlitSurface(words, &from, canvas.frame, &at);

    fill_rect(canvas, SDL_Rect{plot.x, plot.bottom() - LINE_WIDTH / 2, plot.w, LINE_WIDTH}, VSD_GROUND);
    for (const RunwayMark& r : v.runways)
        fill_rect(canvas, SDL_Rect{px(r.left), plot.bottom() - RUNWAY_THICK + 1, std::max(1, px(r.right) - px(r.left)),
                                   RUNWAY_THICK},
                  VSD_RUNWAY);
    if (v.glide_path) draw_line(canvas, plot, *v.glide_path, VSD_GLIDE_PATH, true);
    if (v.aim_point) draw_tick(canvas, PixelPoint{v.aim_point->x, v.aim_point->y - RUNWAY_THICK}, VSD_GLIDE_PATH);
    if (v.predicted_path) draw_line(canvas, plot, *v.predicted_path, VSD_PREDICTED);
    if (v.touchdown) draw_arrow(canvas, *v.touchdown, v.touchdown_on_runway ? white : ASSIST_RED);
    if (v.ghost) draw_ghost_symbol(canvas, *v.ghost);
    draw_aircraft_symbol(canvas, v.aircraft);
}
