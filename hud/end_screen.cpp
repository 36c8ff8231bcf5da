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
constexpr const char* MENU_ONLY_HINT = "Esc or a mouse button: back to the menu";

// With the assist on: the cause and its margin in the words of
// flightsim-replay --summary, and how to go on, rendered into the end
// texts; gives the rows' count and their backdrop's size.
std::size_t render_cause(Hud& hud, EndTexts& texts, double W, const EndScreenText& text, SDL_Rect& box) {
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
        rows.emplace_back(text.can_retry ? MENU_HINT : MENU_ONLY_HINT);
    else if (text.can_retry)
        rows.emplace_back(RETRY_HINT);
    // A report tells it already.
    if (text.can_watch && (!text.report || text.report->empty())) rows.emplace_back(WATCH_HINT);
    const std::size_t count = std::min(rows.size(), texts.cause.size());
    if (count == 0) return 0;
    int widest = 0;
    for (std::size_t n = 0; n < count; ++n)
        widest = std::max(widest, render_line(texts.cause[n], hud.fonts.panel, rows[n]).w);
    box = SDL_Rect{pixel_edge(W / 2 - widest / 2.0) - CAUSE_PADDING, 0, widest + 2 * CAUSE_PADDING,
                   2 * CAUSE_PADDING + CAUSE_PITCH * static_cast<int>(count) - (CAUSE_PITCH - texts.cause[0].h)};
    return count;
}

void draw_cause(Canvas& canvas, EndTexts& texts, std::size_t count, const SDL_Rect& box) {
    fill_assist_backdrop(canvas, box);
    for (std::size_t n = 0; n < count; ++n) {
        SDL_Rect at{box.x + CAUSE_PADDING, box.y + CAUSE_PADDING + CAUSE_PITCH * static_cast<int>(n), texts.cause[n].w,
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

    // The block under the title: a challenge's report (with how to go on as
    // its last line), or with the assist the cause.
    std::vector<std::string> report;
    if (text.report) report = *text.report;
    if (!report.empty() && text.back_to_menu)
        report.emplace_back(text.can_retry ? MENU_HINT : MENU_ONLY_HINT);
    else if (!report.empty() && text.show_cause && text.can_retry)
        report.emplace_back(RETRY_HINT);
    SDL_Rect under{0, 0, 0, 0};
    std::size_t cause_rows = 0;
    ReportPanel panel;
    if (!report.empty()) {
        panel = landing_report_panel(hud, report, W, H);
        under = panel.box;
    } else if (text.show_cause || text.back_to_menu) {
        cause_rows = render_cause(hud, texts, W, text, under);
        under.y = std::min(title_at.y + title_at.h + CAUSE_GAP, pixel_edge(H) - under.h);
    }
    if (under.h > 0 && under.y < title_at.y + title_at.h) {
        // The title raised with the message as far as the message can go
        // up, then closer under the message; the block left to run off the
        // bottom of a window too short for all three.
        const int needed = title_at.y + title_at.h + CAUSE_GAP - under.y;
        const int both = std::max(0, std::min(needed, line_at.y));
        line_at.y -= both;
        const int closer = std::max(0, std::min(needed - both, title_at.y - both - (line_at.y + line_at.h)));
        title_at.y -= both + closer;
        under.y = std::max(under.y, title_at.y + title_at.h + CAUSE_GAP);
    }

    SDL_Rect title_blit = title_at;  // a blit clips its rectangle
    SDL_Rect line_blit = line_at;
    SDL_BlitSurface(title, nullptr, canvas.frame, &title_blit);
    SDL_BlitSurface(line, nullptr, canvas.frame, &line_blit);
    panel.box = under;
    draw_landing_report(canvas, hud, panel);
    if (cause_rows > 0) draw_cause(canvas, texts, cause_rows, under);
    texts.message_box = SDL_Rect{line_at.x, line_at.y, texts.message.w, texts.message.h};
    texts.title_box = SDL_Rect{title_at.x, title_at.y, texts.title.w, texts.title.h};
    texts.under_box = report.empty() && cause_rows == 0 ? SDL_Rect{0, 0, 0, 0} : under;
}
