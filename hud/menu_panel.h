#pragma once

#include <SDL_rect.h>

#include <string>
#include <vector>

struct Canvas;
struct Hud;
struct Fonts;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

// A menu drawn over the frame: a title and its items on an opaque dark
// panel in the middle of the window, the chosen item on a blue band, and
// under an item a smaller line that says more. White on the panel stands at
// over 15:1, white on the band at over 6:1, and the smaller lines' grey on
// the panel at over 10:1, whatever the scene under them. The panel and its
// fonts grow with a window larger than 960x720, so a menu reads alike on a
// large screen.

// At most this many items show at once; a longer list scrolls with the choice.
inline constexpr std::size_t MAX_MENU_ITEMS = 12;
// An item's smaller line is wrapped into at most this many rows.
inline constexpr std::size_t MAX_DETAIL_ROWS = 3;

// The menus' fonts at the window's scale: the hud's own up to 960x720,
// opened again at a larger size only when the scale changes.
struct MenuFonts {
    MenuFonts() = default;
    MenuFonts(const MenuFonts&) = delete;
    MenuFonts& operator=(const MenuFonts&) = delete;
    ~MenuFonts();

    double scale = 1;
    TTF_Font* title = nullptr;    // opened here when scale > 1
    TTF_Font* items = nullptr;
    TTF_Font* details = nullptr;
};

// 1 up to 960x720, then as the window grows (by quarters), at most 4.
double menu_scale(double W, double H);

// Draws the menu, with `status` (when not empty) under the title and each
// item's detail (when given and not empty) under it; returns each item's
// box, for the mouse (an empty box for an item scrolled out of sight).
std::vector<SDL_Rect> draw_menu(Canvas& canvas, Hud& hud, double W, double H, const std::string& title,
                                const std::vector<std::string>& items, std::size_t chosen,
                                const std::string& status = "", const std::vector<std::string>& details = {});

// The item whose box holds the point, or items' count for none.
std::size_t menu_item_at(const std::vector<SDL_Rect>& boxes, int x, int y);
