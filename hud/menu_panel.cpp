/*
 * Sizes, lays out and paints a menu panel in the middle of the frame, and finds which item a point
 * falls on. draw_menu first settles the fonts for the window, then renders the lines into the
 * hud's cached menu text to measure them, picks the run of items that fits, and only then paints.
 * Nothing is drawn until every size is known, because the panel's fill has to go under the text.
 * The boxes it returns describe that one drawing, so menu_item_at needs those of the latest one.
 */
#include "hud/menu_panel.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "hud/hud.h"
#include "hud/overlays.h"
#include "render/canvas.h"

namespace {

// At a scale of 1, in px.
constexpr int MENU_MARGIN = 24;      // around the title and items
constexpr int MENU_ITEM_PITCH = 34;  // from one item's top to the next
constexpr int MENU_TITLE_GAP = 16;   // under the title
constexpr int MENU_BAND_PAD = 6;     // band above and below a chosen item's text
constexpr int DETAIL_GAP = 2;        // between an item's smaller rows
constexpr int MIN_MENU_WIDTH = 260;
constexpr int WINDOW_EDGE = 8;  // kept clear on each side of a narrow window

// The size the menus are laid out for, and the most they grow.
constexpr double MENU_BASE_W = 960;
constexpr double MENU_BASE_H = 720;
constexpr double MAX_MENU_SCALE = 4;

// Relative luminance against white: (1.05) / (L + 0.05).
// Panel (20, 24, 32): L = 0.009, 17.8:1. Band (40, 80, 150): L = 0.083, 7.9:1.
// The smaller rows' grey (210, 214, 220): L = 0.66, 11.9:1 on the panel, 5.3:1 on the band.
constexpr SDL_Color PANEL{20, 24, 32, 255};
constexpr SDL_Color BAND{40, 80, 150, 255};
constexpr SDL_Color DETAIL{210, 214, 220, 255};

void fill(Canvas& canvas, const SDL_Rect& box, SDL_Color color) {
    SDL_FillRect(canvas.frame, &box, SDL_MapRGB(canvas.frame->format, color.r, color.g, color.b));
}

// The colour stays set on the cached surface after the blit, so every call sets it, plain white
// included.
void blit_line(Canvas& canvas, const TextLine& line, int x, int y, SDL_Color color = {255, 255, 255, 255}) {
    SDL_SetSurfaceColorMod(line.image, color.r, color.g, color.b);
    SDL_Rect from{0, 0, line.w, line.h};
    SDL_Rect at{x, y, line.w, line.h};
    SDL_BlitSurface(line.image, &from, canvas.frame, &at);
}

// The scale tells who owns the fonts: at 1 they are borrowed from the hud and must stay open,
// above 1 they were opened here.
void close_fonts(MenuFonts& fonts) {
    if (fonts.scale > 1)
        for (TTF_Font* f : {fonts.title, fonts.items, fonts.details})
            if (f) TTF_CloseFont(f);
    fonts.title = fonts.items = fonts.details = nullptr;
}

TTF_Font* open_scaled(const Fonts& hud, int size, double scale) {
    TTF_Font* font = TTF_OpenFont(hud.file.c_str(), static_cast<int>(std::lround(size * scale)));
    if (!font) throw std::runtime_error(std::string("cannot open the font: ") + TTF_GetError());
    return font;
}

// The fonts for this window: the hud's own at a scale of 1. Lines rendered
// in the fonts of another scale are rendered again.
const MenuFonts& fit_fonts(MenuText& text, const Fonts& hud, double W, double H) {
    MenuFonts& fonts = text.fonts;
    const double scale = menu_scale(W, H);
    // Exact comparison of doubles works here, as menu_scale gives only whole quarters. Null items
    // mean that no fonts were chosen yet.
    if (fonts.items && scale == fonts.scale) return fonts;
    // Must come before the new scale is stored, since close_fonts judges ownership by the old one.
    close_fonts(fonts);
    // A cached line is rendered again only when its text changes, so a change of font alone would
    // leave the old size on show.
    text.title.text.clear();
    for (TextLine& line : text.status) line.text.clear();
    for (TextLine& line : text.items) line.text.clear();
    for (TextLine& line : text.details) line.text.clear();
    fonts.scale = scale;
    if (scale == 1) {
        fonts.title = hud.message;
        fonts.items = hud.panel;
        fonts.details = hud.panel_small;
    } else {
        fonts.title = open_scaled(hud, MESSAGE_FONT_SIZE, scale);
        fonts.items = open_scaled(hud, PANEL_FONT_SIZE, scale);
        fonts.details = open_scaled(hud, SMALL_PANEL_FONT_SIZE, scale);
    }
    return fonts;
}

// A text wrapped to the width, at most MAX_DETAIL_ROWS rows.
std::vector<std::string> wrapped(TTF_Font* font, const std::string& text, int width) {
    std::vector<std::string> rows;
    if (!text.empty()) wrap_text(font, text, width, rows);
    // Rows past the limit are dropped without a mark; the cached arrays have no place for them.
    if (rows.size() > MAX_DETAIL_ROWS) rows.resize(MAX_DETAIL_ROWS);
    return rows;
}

// The items shown: the chosen one, then others below and above it in turn
// while they fit in `room` px.
struct Shown {
    std::size_t first = 0;
    std::size_t end = 0;
};
// Needs chosen to be a valid index, and counts that item even when it alone exceeds the room. With
// ten items of 34 px, the sixth chosen and 120 px of room, it adds the seventh (68), then the
// fifth (102), and stops as 136 is too much: first 4, end 7.
Shown shown_items(const std::vector<int>& heights, std::size_t chosen, int room) {
    Shown s{chosen, chosen + 1};
    int used = heights[chosen];
    for (bool grew = true; grew && s.end - s.first < MAX_MENU_ITEMS;) {
        grew = false;
        if (s.end < heights.size() && used + heights[s.end] <= room) {
            used += heights[s.end++];
            grew = true;
        }
        // The count is tested again because the step above may just have added the last item
        // allowed.
        if (s.end - s.first < MAX_MENU_ITEMS && s.first > 0 && used + heights[s.first - 1] <= room) {
            used += heights[--s.first];
            grew = true;
        }
    }
    return s;
}

}  // namespace

// Has to run before TTF_Quit when scaled fonts are open.
MenuFonts::~MenuFonts() { close_fonts(*this); }

double menu_scale(double W, double H) {
    // The tighter direction decides: 1440x1000 gives 1.5 and 1.38, which rounds down to 1.25.
    const double fit = std::min(W / MENU_BASE_W, H / MENU_BASE_H);
    return std::clamp(std::floor(fit * 4) / 4, 1.0, MAX_MENU_SCALE);
}

std::vector<SDL_Rect> draw_menu(Canvas& canvas, Hud& hud, double W, double H, const std::string& title,
                                const std::vector<std::string>& items, std::size_t chosen, const std::string& status,
                                const std::vector<std::string>& details) {
    MenuText& text = hud.menu_text;
    const MenuFonts& fonts = fit_fonts(text, hud.fonts, W, H);
    const auto px = [&fonts](int at_one) { return static_cast<int>(std::lround(at_one * fonts.scale)); };
    const int margin = px(MENU_MARGIN);
    const int most_w = std::max(px(MIN_MENU_WIDTH), static_cast<int>(W) - 2 * WINDOW_EDGE);
    // Only the status and the details are wrapped to this; the title and the items' own lines stay
    // on one row and can make the panel wider.
    const int wrap_w = most_w - 2 * margin;

    const TextLine& heading = render_line(text.title, fonts.title, title);
    const std::vector<std::string> said = wrapped(fonts.items, status, wrap_w);
    // Height of all that stands above the list, so the list starts at top + margin + head.
    int head = heading.h + px(MENU_TITLE_GAP);
    for (std::size_t n = 0; n < said.size(); ++n) head += render_line(text.status[n], fonts.items, said[n]).h;
    if (!said.empty()) head += px(MENU_TITLE_GAP);

    // Every item's height with its smaller rows, to see which fit.
    std::vector<std::vector<std::string>> more(items.size());
    std::vector<int> heights(items.size(), px(MENU_ITEM_PITCH));
    const int detail_h = TTF_FontHeight(fonts.details) + px(DETAIL_GAP);
    for (std::size_t n = 0; n < items.size(); ++n) {
        if (n < details.size()) more[n] = wrapped(fonts.details, details[n], wrap_w);
        heights[n] += static_cast<int>(more[n].size()) * detail_h;
    }
    // Never less than the chosen item needs, so it is still listed in a window too short for it.
    const int room = std::max(static_cast<int>(H) - 2 * margin - head, heights.empty() ? 0 : heights[chosen]);
    const Shown shown = items.empty() ? Shown{} : shown_items(heights, std::min(chosen, items.size() - 1), room);

    int widest = std::max(px(MIN_MENU_WIDTH), heading.w);
    for (std::size_t n = 0; n < said.size(); ++n) widest = std::max(widest, text.status[n].w);
    int list_h = 0;
    for (std::size_t n = shown.first; n < shown.end; ++n) {
        // Rendered lines are cached by place on the panel, not by item, as there are only
        // MAX_MENU_ITEMS places. Row 1 of slot 2 is at 2 * 3 + 1 = 7 in the details.
        const std::size_t slot = n - shown.first;
        widest = std::max(widest, render_line(text.items[slot], fonts.items, items[n]).w);
        for (std::size_t r = 0; r < more[n].size(); ++r)
            widest = std::max(widest,
                              render_line(text.details[slot * MAX_DETAIL_ROWS + r], fonts.details, more[n][r]).w);
        list_h += heights[n];
    }
    const int w = widest + 2 * margin;
    const int h = 2 * margin + head + list_h;
    // A panel larger than the window keeps its left and top edges in view and runs off the other
    // sides.
    const int left = std::max(0, static_cast<int>(W / 2 - w / 2.0));
    const int top = std::max(0, static_cast<int>(H / 2 - h / 2.0));
    fill(canvas, SDL_Rect{left, top, w, h}, PANEL);
    blit_line(canvas, heading, left + (w - heading.w) / 2, top + margin);
    int y = top + margin + heading.h + px(MENU_TITLE_GAP);
    for (std::size_t n = 0; n < said.size(); ++n) {
        blit_line(canvas, text.status[n], left + (w - text.status[n].w) / 2, y);
        y += text.status[n].h;
    }

    // One box per item, shown or not, so that an index into the boxes is also an index into the
    // items.
    std::vector<SDL_Rect> boxes(items.size(), SDL_Rect{0, 0, 0, 0});
    y = top + margin + head;
    const int pad = px(MENU_BAND_PAD);
    for (std::size_t n = shown.first; n < shown.end; ++n) {
        const std::size_t slot = n - shown.first;
        const TextLine& line = text.items[slot];
        const SDL_Rect box{left + margin / 2, y - pad, w - margin, heights[n] - px(MENU_ITEM_PITCH) + line.h + 2 * pad};
        if (n == chosen) fill(canvas, box, BAND);
        blit_line(canvas, line, left + margin, y);
        for (std::size_t r = 0; r < more[n].size(); ++r)
            blit_line(canvas, text.details[slot * MAX_DETAIL_ROWS + r], left + margin,
                      y + line.h + static_cast<int>(r) * detail_h, DETAIL);
        boxes[n] = box;
        y += heights[n];
    }
    return boxes;
}

std::size_t menu_item_at(const std::vector<SDL_Rect>& boxes, int x, int y) {
    const SDL_Point point{x, y};
    // The empty box of an item out of sight holds no point, not even 0, 0.
    for (std::size_t n = 0; n < boxes.size(); ++n)
        if (SDL_PointInRect(&point, &boxes[n])) return n;
    return boxes.size();
}
