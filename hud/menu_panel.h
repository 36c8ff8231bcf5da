#pragma once

#include <SDL_rect.h>

#include <string>
#include <vector>

struct Canvas;
struct Hud;

// A menu drawn over the frame: a title and its items on an opaque dark
// panel in the middle of the window, the chosen item on a blue band. White
// on the panel stands at over 15:1, white on the band at over 6:1, whatever
// the scene under them.

// At most this many items show at once; a longer list scrolls with the choice.
inline constexpr std::size_t MAX_MENU_ITEMS = 12;

// Draws the menu, with `status` (when not empty) on a line under the title;
// returns each item's box, for the mouse (an empty box for an item scrolled
// out of sight).
std::vector<SDL_Rect> draw_menu(Canvas& canvas, Hud& hud, double W, double H, const std::string& title,
                                const std::vector<std::string>& items, std::size_t chosen,
                                const std::string& status = "");

// The item whose box holds the point, or items' count for none.
std::size_t menu_item_at(const std::vector<SDL_Rect>& boxes, int x, int y);
