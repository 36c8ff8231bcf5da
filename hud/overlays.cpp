#include "hud/overlays.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include <cmath>

#include "flight/plane.h"
#include "hud/aids_draw.h"
#include "hud/vsd_draw.h"
#include "aids/approach_watch.h"
#include "aids/assist.h"
#include "aids/help_text.h"
#include "hud/hud.h"
#include "hud/panel_layout.h"
#include "render/aircraft.h"
#include "render/canvas.h"
#include "render/colors.h"
#include "world/view.h"

namespace {

// The help is long, so its lines sit closer; it stands on the assist's dark
// colour, opaque.
constexpr int HELP_LINE_PITCH = 20;
constexpr Color HELP_BACKDROP = ASSIST_BACKDROP;
constexpr int HELP_MARGIN = 20;
constexpr int PAUSED_MARGIN = 12;
constexpr int MUTED_MARKER_GAP = 3;  // px between the muted marker and the objectives' backdrop, and the edge

// The assist panel: right of the aircraft, under the objectives panel.
constexpr int ASSIST_GAP = 10;      // px from the aircraft's reach and the window's bottom
constexpr int ASSIST_PADDING = 10;  // px of backdrop left and right of the text
constexpr int SMALL_LINE_PITCH = 16;
constexpr int SMALL_FIRST_LINE = 8;
constexpr int MIN_ASSIST_WIDTH = 120;
constexpr int MIN_ASSIST_HEIGHT = 40;

// Tints the text through the surface's colour modulation and then resets it, since the surface is
// cached and may next be drawn in another colour.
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

// Greedy wrapping: words join the row while it fits, and later rows are indented by two spaces.
// Rows are appended to what the caller already has. A word wider than the width is not split but
// gets a row to itself. With room for 10 characters of equal width, "pull up now please" gives
// "pull up", "  now" and "  please".
void wrap_text(TTF_Font* font, const std::string& text, int width, std::vector<std::string>& rows) {
    const auto fits = [&](const std::string& row) {
        int w = 0;
        // A text that cannot be measured counts as too wide.
        return TTF_SizeUTF8(font, row.c_str(), &w, nullptr) == 0 && w <= width;
    };
    std::string row;
    std::size_t from = 0;
    while (from < text.size()) {
        // After the first word, from stands on a space, so the search starts one further on; this
        // also makes every pass move forward.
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

void draw_assist_panels(Canvas& canvas, Hud& hud, const View& view, const Plane& plane,
                        const AircraftPictures& pictures, double W, double H, const AssistInputs& inputs) {
    OverlayText& text = hud.overlay_text;
    text.assist_box = SDL_Rect{0, 0, 0, 0};
    text.vsd_box = SDL_Rect{0, 0, 0, 0};
    if (plane.crashed) return;
    const AssistLines lines = assist_lines(plane, inputs.approach, inputs.frame_seconds, inputs.weather);

    // The room: right of the circle the turned aircraft stays in, under the
    // objectives, inside the window's margins.
    const Pivot pivot = wheel_pivot(view, plane);
    const int room_left = static_cast<int>(std::ceil(pivot.x + aircraft_reach(view, plane, pictures))) + ASSIST_GAP;
    const int room_right = pixel_edge(W - OBJECTIVES_RIGHT_MARGIN);
    const int room_top = OBJECTIVES_BOTTOM + PANEL_GAP;
    const int room_bottom = pixel_edge(H) - ASSIST_GAP;
    if (room_right - room_left < MIN_ASSIST_WIDTH || room_bottom - room_top < MIN_ASSIST_HEIGHT) return;
    const AssistLayout layout =
        assist_layout(PixelBox{room_left, room_top, room_right - room_left, room_bottom - room_top});
    if (layout.vsd) {
        const PixelBox& box = *layout.vsd;
        draw_vsd(canvas, hud, box, vsd_picture(vsd_plot(box), plane, inputs.approach, inputs.ghost));
        text.vsd_box = SDL_Rect{box.x, box.y, box.w, box.h};
    }
    const PixelBox& room = layout.text;

    // The panel font on one row a line, then wrapped, then the small font
    // wrapped; the panel is as wide as its room whatever the lines say.
    struct Style {
        TTF_Font* font;
        int pitch, margin;
        bool wrap;
    };
    const Style styles[] = {{hud.fonts.panel, PANEL_LINE_PITCH, PANEL_MARGIN, false},
                            {hud.fonts.panel, PANEL_LINE_PITCH, PANEL_MARGIN, true},
                            {hud.fonts.panel_small, SMALL_LINE_PITCH, SMALL_FIRST_LINE, true}};
    std::vector<std::string> wrapped;
    const int width = room.w - 2 * ASSIST_PADDING;
    for (const Style& style : styles) {
        const bool last = &style == &styles[2];
        text.assist_rows.clear();
        for (std::size_t n = 0; n < lines.count; ++n) {
            wrapped.clear();
            if (style.wrap)
                wrap_text(style.font, lines.lines[n].text, width, wrapped);
            else
                wrapped.push_back(lines.lines[n].text);
            for (std::string& row : wrapped) text.assist_rows.push_back({std::move(row), lines.lines[n].warning});
        }
        // Rows that do not fit are left out: only a window smaller than any
        // the game opens at has them.
        const std::size_t fit = static_cast<std::size_t>(std::max(0, (room.h - 2 * style.margin) / style.pitch));
        if (last && text.assist_rows.size() > fit) text.assist_rows.resize(fit);
        if (text.assist_rows.empty()) return;
        // Each font keeps its own rendered rows: a row is rendered again only when its text changes.
        auto& rendered = last ? text.assist_small : text.assist;
        const std::size_t count = std::min(text.assist_rows.size(), rendered.size());
        int widest = 0;
        for (std::size_t n = 0; n < count; ++n)
            widest = std::max(widest, render_line(rendered[n], style.font, text.assist_rows[n].text).w);
        const int h = 2 * style.margin + style.pitch * static_cast<int>(count);
        if (!last && (widest > width || h > room.h)) continue;
        const SDL_Rect box{room.x, room.y, room.w, h};
        fill_assist_backdrop(canvas, box);
        for (std::size_t n = 0; n < count; ++n) {
            SDL_Surface* image = rendered[n].image;
            const SDL_Rect from{0, 0, std::min(rendered[n].w, width), rendered[n].h};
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

SDL_Rect draw_help(Canvas& canvas, Hud& hud, double W, double H, const KeyBindings& keys, const Challenge* challenge,
                   bool watching) {
    std::vector<std::string> lines = watching ? playback_lines(keys) : controls_lines(keys);
    if (!watching) {
        lines.emplace_back();
        for (std::string& line : limits_lines(challenge)) lines.push_back(std::move(line));
    }
    lines.emplace_back();
    lines.emplace_back(bound_key(keys, Action::help) + (watching ? ": back to the recording" : ": back to the game"));
    // For a window too short for all of it: without the gamepad's block
    // ("Gamepad:" and its indented lines), which --help lists as well.
    std::vector<std::string> short_lines;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (lines[n] == GAMEPAD_HEADING) {
            while (n + 1 < lines.size() && lines[n + 1].starts_with("  ")) ++n;
            continue;
        }
        short_lines.push_back(lines[n]);
    }

    struct Style {
        TTF_Font* font;
        std::array<TextLine, MAX_HELP_LINES>& rendered;
        int pitch;
        const std::vector<std::string>& lines;
    };
    OverlayText& text = hud.overlay_text;
    const Style styles[] = {{hud.fonts.panel, text.help, HELP_LINE_PITCH, lines},
                            {hud.fonts.panel_small, text.help_small, SMALL_LINE_PITCH, lines},
                            {hud.fonts.panel_small, text.help_short, SMALL_LINE_PITCH, short_lines}};
    for (const Style& style : styles) {
        const std::size_t count = std::min<std::size_t>(style.lines.size(), MAX_HELP_LINES);
        std::array<SDL_Surface*, MAX_HELP_LINES> images{};
        int widest = 0;
        for (std::size_t n = 0; n < count; ++n) {
            if (style.lines[n].empty()) continue;  // a gap between the blocks
            const TextLine& line = render_line(style.rendered[n], style.font, style.lines[n]);
            images[n] = line.image;
            widest = std::max(widest, line.w);
        }
        const int w = widest + 2 * HELP_MARGIN;
        const int h = 2 * PANEL_MARGIN + style.pitch * static_cast<int>(count);
        if (&style != &styles[2] && (w > pixel_edge(W) || h > pixel_edge(H))) continue;
        const int left = pixel_edge(W / 2 - w / 2.0);
        const int top = std::max(0, pixel_edge(H / 2 - h / 2.0));
        const SDL_Rect box{left, top, w, h};
        fill_rect(canvas, box, HELP_BACKDROP);
        for (std::size_t n = 0; n < count; ++n)
            if (images[n])
                blit(canvas, images[n], left + HELP_MARGIN, top + PANEL_MARGIN + style.pitch * static_cast<int>(n));
        return box;
    }
    return SDL_Rect{0, 0, 0, 0};
}

SDL_Rect draw_paused_line(Canvas& canvas, Hud& hud, double W, double H, const std::string& pause_key,
                          const std::vector<SDL_Rect>& keep_clear) {
    const std::string text = pause_key == "P" ? PAUSED_LINE : "Paused - " + pause_key + " to resume";
    SDL_Surface* line = render_line(hud.overlay_text.paused, hud.fonts.panel, text).image;
    const int w = line->w + 2 * PAUSED_MARGIN;
    const int h = line->h + 2 * PAUSED_MARGIN;
    const int middle_x = pixel_edge(W / 2 - line->w / 2.0) - PAUSED_MARGIN;
    const int middle_y = pixel_edge(H / 2 - line->h / 2.0) - PAUSED_MARGIN;
    const auto clear = [&](const SDL_Rect& box) {
        if (box.x < 0 || box.y < 0 || box.x + box.w > pixel_edge(W) || box.y + box.h > pixel_edge(H)) return false;
        return std::none_of(keep_clear.begin(), keep_clear.end(),
                            [&](const SDL_Rect& r) { return SDL_HasIntersection(&box, &r) == SDL_TRUE; });
    };
    // Places ever farther from the middle, a quarter of the panel's height
    // and width apart; the nearest free one.
    SDL_Rect box{middle_x, middle_y, w, h};
    const int step_x = std::max(1, w / 4);
    const int step_y = std::max(1, h / 4);
    const int steps = std::max(pixel_edge(W) / step_x, pixel_edge(H) / step_y);
    bool found = clear(box);
    for (int ring = 1; ring <= steps && !found; ++ring) {
        long best = -1;
        for (int j = -ring; j <= ring; ++j)
            for (int i = -ring; i <= ring; ++i) {
                if (std::max(std::abs(i), std::abs(j)) != ring) continue;
                const SDL_Rect at{middle_x + i * step_x, middle_y + j * step_y, w, h};
                const long dx = static_cast<long>(i) * step_x;
                const long dy = static_cast<long>(j) * step_y;
                if (!clear(at) || (best >= 0 && dx * dx + dy * dy >= best)) continue;
                best = dx * dx + dy * dy;
                box = at;
                found = true;
            }
    }
    if (!found) box = SDL_Rect{middle_x, middle_y, w, h};
    fill_assist_backdrop(canvas, box);
    blit(canvas, line, box.x + PAUSED_MARGIN, box.y + PAUSED_MARGIN);
    return box;
}

SDL_Rect draw_muted_marker(Canvas& canvas, double W) {
    // In the room the objectives leave at the right: their backdrop ends
    // OBJECTIVES_RIGHT_MARGIN px from the window's edge.
    constexpr int side = OBJECTIVES_RIGHT_MARGIN - 2 * MUTED_MARKER_GAP;
    static_assert(side == 34, "the loudspeaker is drawn for a 34 px square");
    const SDL_Rect box{pixel_edge(W) - MUTED_MARKER_GAP - side, OBJECTIVES_TOP, side, side};
    fill_rect(canvas, box, ASSIST_BACKDROP);  // opaque: drawn again over a paused frame, it looks the same
    // Drawn for a square of 34 px, the one the objectives leave.
    const int x = box.x;
    const int y = box.y;
    // The loudspeaker: its magnet, then its cone widening to the right.
    fill_rect(canvas, SDL_Rect{x + 5, y + 13, 5, 8}, white);
    for (int i = 0; i < 8; ++i) fill_rect(canvas, SDL_Rect{x + 10 + i, y + 13 - i, 1, 8 + 2 * i}, white);
    // The cross right of it.
    for (int k = 0; k < 10; ++k) {
        fill_rect(canvas, SDL_Rect{x + 20 + k, y + 12 + k, 2, 2}, white);
        fill_rect(canvas, SDL_Rect{x + 20 + k, y + 21 - k, 2, 2}, white);
    }
    return box;
}

void draw_notice(Canvas& canvas, Hud& hud, double W, double H, const std::string& text) {
    // The notice has a slot of its own, so it and the pause line do not push each other out of the
    // cache.
    SDL_Surface* line = render_line(hud.overlay_text.notice, hud.fonts.panel, text).image;
    const int left = pixel_edge(W / 2 - line->w / 2.0);
    // The text ends 3 * 12 = 36 px above the window's bottom; the panel's margin takes 12 of them
    // and 24 stay free.
    const int top = pixel_edge(H - line->h - 3 * PAUSED_MARGIN);
    dark_panel(canvas, SDL_Rect{left - PAUSED_MARGIN, top - PAUSED_MARGIN, line->w + 2 * PAUSED_MARGIN,
                                line->h + 2 * PAUSED_MARGIN});
    blit(canvas, line, left, top);
}
