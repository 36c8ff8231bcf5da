#include "hud/end_screen.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "hud/aids_draw.h"
#include "hud/hud.h"
#include "hud/overlays.h"
#include "hud/report_panel.h"
#include "render/canvas.h"

namespace {

constexpr int CAUSE_GAP = 10;      // px under the title
constexpr int CAUSE_PADDING = 10;  // px of backdrop round the rows
constexpr int CAUSE_PITCH = 22;
constexpr int MAX_CAUSE_WIDTH = 620;  // px: longer causes are wrapped
constexpr const char* RETRY_HINT = "R: fly again; a mouse button ends the game";
constexpr const char* MENU_HINT = "R: fly again; Esc or a mouse button: back to the menu";

// With the assist on: under the title, the cause and its margin in the
// words of flightsim-replay --summary, and how to go on.
void draw_cause(Canvas& canvas, Hud& hud, EndTexts& texts, double W, const EndScreenText& text, int top) {
    const std::string& cause = text.cause;
    std::vector<std::string> rows;
    const int width = std::max(1, std::min(pixel_edge(W) - 4 * CAUSE_PADDING, MAX_CAUSE_WIDTH));
    std::size_t from = 0;
    while (from < cause.size()) {
        const std::size_t to = std::min(cause.find('\n', from), cause.size());
        std::string line = cause.substr(from, to - from);
        line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
        wrap_text(hud.fonts.panel, line, width, rows);
        from = to + 1;
    }
    if (text.back_to_menu)
        rows.emplace_back(text.can_retry ? MENU_HINT : "Esc or a mouse button: back to the menu");
    else if (text.can_retry)
        rows.emplace_back(RETRY_HINT);
    const std::size_t count = std::min(rows.size(), texts.cause.size());
    if (count == 0) return;
    int widest = 0;
    for (std::size_t n = 0; n < count; ++n)
        widest = std::max(widest, render_line(texts.cause[n], hud.fonts.panel, rows[n]).w);
    const SDL_Rect box{pixel_edge(W / 2 - widest / 2.0) - CAUSE_PADDING, top, widest + 2 * CAUSE_PADDING,
                       2 * CAUSE_PADDING + CAUSE_PITCH * static_cast<int>(count) - (CAUSE_PITCH - texts.cause[0].h)};
    fill_assist_backdrop(canvas, box);
    for (std::size_t n = 0; n < count; ++n) {
        SDL_Rect at{box.x + CAUSE_PADDING, top + CAUSE_PADDING + CAUSE_PITCH * static_cast<int>(n), texts.cause[n].w,
                    texts.cause[n].h};
        const SDL_Rect from_rect{0, 0, texts.cause[n].w, texts.cause[n].h};
        SDL_BlitSurface(texts.cause[n].image, &from_rect, canvas.frame, &at);
    }
}

}  // namespace

void draw_end_screen(Canvas& canvas, Hud& hud, EndTexts& texts, double W, double H, const EndScreenText& text) {
    SDL_Surface* title = render_line(texts.title, hud.fonts.title, text.title).image;
    SDL_Surface* line = render_line(texts.message, hud.fonts.message, text.message).image;
    SDL_Rect title_at{pixel_edge(W / 2 - title->w / 2.0), pixel_edge(H / 2), title->w, title->h};
    SDL_Rect line_at{pixel_edge(W / 2 - line->w / 2.0), pixel_edge(H / 2 - 50), line->w, line->h};
    SDL_BlitSurface(title, nullptr, canvas.frame, &title_at);
    SDL_BlitSurface(line, nullptr, canvas.frame, &line_at);
    if (text.report) draw_landing_report(canvas, hud, *text.report, W, H);
    if (text.show_cause || text.back_to_menu) draw_cause(canvas, hud, texts, W, text, title_at.y + title->h + CAUSE_GAP);
}
