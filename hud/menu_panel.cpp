/*
 * Lays out a titled menu from its measured texts, paints it over the frame and returns a box for
 * each item. The texts are measured before anything is painted, because the panel's size depends
 * on them and it has to lie under them. The boxes keep the indices of the full list, so
 * menu_item_at finds the right item in a scrolled menu too; they hold for the layout just drawn.
 */
#include "hud/menu_panel.h"

#include <SDL.h>

#include <algorithm>

#include "hud/hud.h"
#include "render/canvas.h"

namespace {

constexpr int MENU_MARGIN = 24;      // px around the title and items
constexpr int MENU_ITEM_PITCH = 34;  // px from one item's top to the next
constexpr int MENU_TITLE_GAP = 16;   // px under the title
constexpr int MENU_BAND_PAD = 6;     // px of band above and below a chosen item's text
constexpr int MIN_MENU_WIDTH = 260;

// Relative luminance against white: (1.05) / (L + 0.05).
// Panel (20, 24, 32): L = 0.009, 17.8:1. Band (40, 80, 150): L = 0.083, 7.9:1.
constexpr SDL_Color PANEL{20, 24, 32, 255};
constexpr SDL_Color BAND{40, 80, 150, 255};

void fill(Canvas& canvas, const SDL_Rect& box, SDL_Color color) {
    // The colour's alpha is not used: the fill is opaque.
    SDL_FillRect(canvas.frame, &box, SDL_MapRGB(canvas.frame->format, color.r, color.g, color.b));
}

void blit_line(Canvas& canvas, const TextLine& line, int x, int y) {
    SDL_Rect from{0, 0, line.w, line.h};
    SDL_Rect at{x, y, line.w, line.h};
    SDL_BlitSurface(line.image, &from, canvas.frame, &at);
}

}  // namespace

std::vector<SDL_Rect> draw_menu(Canvas& canvas, Hud& hud, double W, double H, const std::string& title,
                                const std::vector<std::string>& items, std::size_t chosen, const std::string& status) {
    const TextLine& heading = render_line(hud.menu_text.title, hud.fonts.message, title);
    // An empty status is not rendered and takes no height in the head.
    const TextLine* said = status.empty() ? nullptr : &render_line(hud.menu_text.status, hud.fonts.panel, status);
    const int head = heading.h + MENU_TITLE_GAP + (said ? said->h + MENU_TITLE_GAP : 0);
    // As many items as the window has room for, the chosen one among them.
    const int room = (static_cast<int>(H) - 2 * MENU_MARGIN - head) / MENU_ITEM_PITCH;
    // Room below 1, even negative, counts as 1, so the chosen item still shows. H = 400 with a
    // head of 60 gives (400 - 48 - 60) / 34 = 8 items.
    const std::size_t shown = std::min({items.size(), MAX_MENU_ITEMS, static_cast<std::size_t>(std::max(room, 1))});
    // The choice stays near the middle until the list reaches an end. With 20 items and 8 shown,
    // chosen 3 starts at 0, 10 at 6, and 19 at 12. The comparison comes first because the unsigned
    // subtraction would wrap below zero.
    const std::size_t first = chosen < shown / 2 ? 0 : std::min(chosen - shown / 2, items.size() - shown);

    int widest = std::max({MIN_MENU_WIDTH, heading.w, said ? said->w : 0});
    for (std::size_t n = 0; n < shown; ++n)
        widest = std::max(widest, render_line(hud.menu_text.items[n], hud.fonts.panel, items[first + n]).w);
    const int w = widest + 2 * MENU_MARGIN;
    const int h = 2 * MENU_MARGIN + head + MENU_ITEM_PITCH * static_cast<int>(shown);
    // A panel larger than the window starts at the edge, so its title stays in sight.
    const int left = std::max(0, static_cast<int>(W / 2 - w / 2.0));
    const int top = std::max(0, static_cast<int>(H / 2 - h / 2.0));
    fill(canvas, SDL_Rect{left, top, w, h}, PANEL);
    blit_line(canvas, heading, left + (w - heading.w) / 2, top + MENU_MARGIN);
    if (said) blit_line(canvas, *said, left + (w - said->w) / 2, top + MENU_MARGIN + heading.h + MENU_TITLE_GAP);

    // Items out of sight keep a box of zero size, which no point can hit.
    std::vector<SDL_Rect> boxes(items.size(), SDL_Rect{0, 0, 0, 0});
    const int items_top = top + MENU_MARGIN + head;
    for (std::size_t n = 0; n < shown; ++n) {
        const TextLine& line = hud.menu_text.items[n];
        const int y = items_top + MENU_ITEM_PITCH * static_cast<int>(n);
        const SDL_Rect box{left + MENU_MARGIN / 2, y - MENU_BAND_PAD, w - MENU_MARGIN, line.h + 2 * MENU_BAND_PAD};
        if (first + n == chosen) fill(canvas, box, BAND);
        blit_line(canvas, line, left + MENU_MARGIN, y);
        boxes[first + n] = box;
    }
    return boxes;
}

// The result for no hit is one past the last index, so test it before using it as an index.
std::size_t menu_item_at(const std::vector<SDL_Rect>& boxes, int x, int y) {
    const SDL_Point point{x, y};
    for (std::size_t n = 0; n < boxes.size(); ++n)
        if (SDL_PointInRect(&point, &boxes[n])) return n;
    return boxes.size();
}
