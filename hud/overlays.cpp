#include "hud/overlays.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include <cmath>

#include "flight/plane.h"
#include "hud/aids_draw.h"
#include "aids/assist.h"
#include "aids/help_text.h"
#include "hud/hud.h"
#include "hud/panel_layout.h"
#include "render/aircraft.h"
#include "render/canvas.h"
#include "render/colors.h"
#include "world/view.h"

namespace {

// The help is long, so its lines sit closer.
constexpr int HELP_LINE_PITCH = 21;
constexpr int HELP_MARGIN = 20;
constexpr int PAUSED_MARGIN = 12;

// The assist panel: right of the aircraft, under the objectives panel.
constexpr int ASSIST_GAP = 10;      // px from the aircraft's reach and the window's bottom
constexpr int ASSIST_PADDING = 10;  // px of backdrop left and right of the text
constexpr int SMALL_LINE_PITCH = 16;
constexpr int SMALL_FIRST_LINE = 8;
constexpr int MIN_ASSIST_WIDTH = 120;
constexpr int MIN_ASSIST_HEIGHT = 40;

void blit(Canvas& canvas, SDL_Surface* text, int x, int y, Color color = white) {
    SDL_SetSurfaceColorMod(text, color.r, color.g, color.b);
    SDL_Rect at{x, y, text->w, text->h};
    SDL_BlitSurface(text, nullptr, canvas.frame, &at);
    SDL_SetSurfaceColorMod(text, 255, 255, 255);
}

// The panels' translucent grey, laid twice so that white text stays
// readable over white clouds.
void dark_panel(Canvas& canvas, const SDL_Rect& box) {
    fill_translucent(canvas, box, grey);
    fill_translucent(canvas, box, grey);
}

Color warning_color(Warning warning) {
    switch (warning) {
        case Warning::near: return ASSIST_AMBER;
        case Warning::past: return ASSIST_RED;
        default: return white;
    }
}

}  // namespace

void wrap_text(TTF_Font* font, const std::string& text, int width, std::vector<std::string>& rows) {
    const auto fits = [&](const std::string& row) {
        int w = 0;
        return TTF_SizeUTF8(font, row.c_str(), &w, nullptr) == 0 && w <= width;
    };
    std::string row;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = text.find(' ', from + 1);
        if (to == std::string::npos) to = text.size();
        const std::string word = text.substr(from, to - from);  // with its leading space, but the first
        if (row.empty() || fits(row + word)) {
            row += word;
        } else {
            rows.push_back(row);
            row = "  " + (word.starts_with(' ') ? word.substr(1) : word);
        }
        from = to;
    }
    if (!row.empty()) rows.push_back(row);
}

void draw_assist_panel(Canvas& canvas, Hud& hud, const View& view, const Plane& plane, const AircraftPictures& pictures,
                       double W, double H, const WeatherSettings* weather) {
    OverlayText& text = hud.overlay_text;
    text.assist_box = SDL_Rect{0, 0, 0, 0};
    if (plane.crashed) return;
    const AssistLines lines = assist_lines(plane, weather);

    // The room: right of the circle the turned aircraft stays in, under the
    // objectives, inside the window's margins.
    const Pivot pivot = wheel_pivot(view, plane);
    const int room_left = static_cast<int>(std::ceil(pivot.x + aircraft_reach(view, plane, pictures))) + ASSIST_GAP;
    const int room_right = pixel_edge(W - OBJECTIVES_RIGHT_MARGIN);
    const int room_top = OBJECTIVES_BOTTOM + PANEL_GAP;
    const int room_bottom = pixel_edge(H) - ASSIST_GAP;
    if (room_right - room_left < MIN_ASSIST_WIDTH || room_bottom - room_top < MIN_ASSIST_HEIGHT) return;

    // The panel font on one row a line, then wrapped, then the small font wrapped.
    struct Style {
        TTF_Font* font;
        int pitch, margin;
        bool wrap;
    };
    const Style styles[] = {{hud.fonts.panel, PANEL_LINE_PITCH, PANEL_MARGIN, false},
                            {hud.fonts.panel, PANEL_LINE_PITCH, PANEL_MARGIN, true},
                            {hud.fonts.panel_small, SMALL_LINE_PITCH, SMALL_FIRST_LINE, true}};
    std::vector<std::string> wrapped;
    for (const Style& style : styles) {
        const bool last = &style == &styles[2];
        const int width = room_right - room_left - 2 * ASSIST_PADDING;
        text.assist_rows.clear();
        for (std::size_t n = 0; n < lines.count; ++n) {
            wrapped.clear();
            if (style.wrap)
                wrap_text(style.font, lines.lines[n].text, width, wrapped);
            else
                wrapped.push_back(lines.lines[n].text);
            for (std::string& row : wrapped) text.assist_rows.push_back({std::move(row), lines.lines[n].warning});
        }
        // Rows that do not fit under the objectives are left out: only a
        // window smaller than any the game opens at has them.
        const std::size_t fit =
            static_cast<std::size_t>(std::max(0, (room_bottom - room_top - 2 * style.margin) / style.pitch));
        if (last && text.assist_rows.size() > fit) text.assist_rows.resize(fit);
        if (text.assist_rows.empty()) return;
        // Each font keeps its own rendered rows: a row is rendered again only when its text changes.
        auto& rendered = last ? text.assist_small : text.assist;
        const std::size_t count = std::min(text.assist_rows.size(), rendered.size());
        int widest = 0;
        for (std::size_t n = 0; n < count; ++n)
            widest = std::max(widest, render_line(rendered[n], style.font, text.assist_rows[n].text).w);
        const int w = widest + 2 * ASSIST_PADDING;
        const int h = 2 * style.margin + style.pitch * static_cast<int>(count);
        if (!last && (w > room_right - room_left || h > room_bottom - room_top)) continue;
        const SDL_Rect box{room_right - w, room_top, w, h};
        fill_assist_backdrop(canvas, box);
        for (std::size_t n = 0; n < count; ++n) {
            SDL_Surface* image = rendered[n].image;
            const SDL_Rect from{0, 0, rendered[n].w, rendered[n].h};
            const Color color = warning_color(text.assist_rows[n].warning);
            SDL_SetSurfaceColorMod(image, color.r, color.g, color.b);
            SDL_Rect at{box.x + ASSIST_PADDING, box.y + style.margin + style.pitch * static_cast<int>(n), from.w,
                        from.h};
            SDL_BlitSurface(image, &from, canvas.frame, &at);
            SDL_SetSurfaceColorMod(image, 255, 255, 255);
        }
        text.assist_box = box;
        return;
    }
}

void draw_help(Canvas& canvas, Hud& hud, double W, double H, const KeyBindings& keys, bool watching) {
    std::vector<std::string> lines = watching ? playback_lines(keys) : controls_lines(keys);
    if (!watching) {
        lines.emplace_back();
        for (std::string& line : limits_lines()) lines.push_back(std::move(line));
    }
    lines.emplace_back();
    lines.emplace_back(bound_key(keys, Action::help) + (watching ? ": back to the recording" : ": back to the game"));
    const std::size_t count = std::min<std::size_t>(lines.size(), MAX_HELP_LINES);

    std::array<SDL_Surface*, MAX_HELP_LINES> images{};
    int widest = 0;
    for (std::size_t n = 0; n < count; ++n) {
        if (lines[n].empty()) continue;  // a gap between the blocks
        images[n] = render_line(hud.overlay_text.help[n], hud.fonts.panel, lines[n]).image;
        widest = std::max(widest, images[n]->w);
    }
    const int w = widest + 2 * HELP_MARGIN;
    const int h = 2 * PANEL_MARGIN + HELP_LINE_PITCH * static_cast<int>(count);
    const int left = pixel_edge(W / 2 - w / 2.0);
    const int top = std::max(0, pixel_edge(H / 2 - h / 2.0));
    dark_panel(canvas, SDL_Rect{left, top, w, h});
    for (std::size_t n = 0; n < count; ++n)
        if (images[n])
            blit(canvas, images[n], left + HELP_MARGIN, top + PANEL_MARGIN + HELP_LINE_PITCH * static_cast<int>(n));
}

void draw_paused_line(Canvas& canvas, Hud& hud, double W, double H, const std::string& pause_key) {
    const std::string text = pause_key == "P" ? PAUSED_LINE : "Paused - " + pause_key + " to resume";
    SDL_Surface* line = render_line(hud.overlay_text.paused, hud.fonts.panel, text).image;
    const int left = pixel_edge(W / 2 - line->w / 2.0);
    const int top = pixel_edge(H / 2 - line->h / 2.0);
    dark_panel(canvas, SDL_Rect{left - PAUSED_MARGIN, top - PAUSED_MARGIN, line->w + 2 * PAUSED_MARGIN,
                                line->h + 2 * PAUSED_MARGIN});
    blit(canvas, line, left, top);
}

void draw_notice(Canvas& canvas, Hud& hud, double W, double H, const std::string& text) {
    SDL_Surface* line = render_line(hud.overlay_text.notice, hud.fonts.panel, text).image;
    const int left = pixel_edge(W / 2 - line->w / 2.0);
    const int top = pixel_edge(H - line->h - 3 * PAUSED_MARGIN);
    dark_panel(canvas, SDL_Rect{left - PAUSED_MARGIN, top - PAUSED_MARGIN, line->w + 2 * PAUSED_MARGIN,
                                line->h + 2 * PAUSED_MARGIN});
    blit(canvas, line, left, top);
}
