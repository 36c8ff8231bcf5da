/*
 * Places world rectangles and images on the frame: positions are taken relative to the view's left
 * and bottom edges, divided by the world size of a pixel, and rounded with pixel_edge last.
 * Altitude grows upwards and rows grow downwards, hence the subtractions from H. Background rows
 * differ in taking their column ready-made and following only part of the view's vertical
 * movement.
 */
#include "render/primitives.h"

#include <SDL.h>

#include "render/canvas.h"
#include "render/image.h"
#include "world/view.h"

namespace {

// Whole-pixel span of a real one; a span of positive size keeps at least the
// pixel under its start, so thin bands (markings, the shadow) never vanish.
void pixel_span(double start, double size, int& first, int& end) {
    first = pixel_edge(start);
    end = pixel_edge(start + size);
    // Both ends fell on the same edge, so the span would be empty; starting half a pixel earlier
    // picks one pixel to keep. A size of zero stays empty.
    if (end == first && size > 0) {
        first = pixel_edge(start - 0.5);
        end = first + 1;
    }
}

void blit(Canvas& canvas, const Sprite& sprite, int x, int y, Band band = {}) {
    blit_clipped(canvas, sprite.surface, SDL_Rect{0, 0, sprite.w, sprite.h}, x, y, band);
}

}  // namespace

void draw_surface(Canvas& canvas, const View& view, double H, double x, double y, double length, double height,
                  Color color, bool transparent, Band band) {
    // A rectangle of negative size is the same one with its edges exchanged.
    if (length < 0) {
        x += length;
        length = -length;
    }
    // Since y is the top edge, y = 10 with height -3 becomes y = 13 with height 3, still covering
    // 10 to 13. This must precede the view test and pixel_span, which widens only positive sizes.
    if (height < 0) {
        y -= height;
        height = -height;
    }
    if (!surface_in_view(view, x, y, length, height)) return;

    const double left = view.position_range_screen.first;
    const double bottom = view.altitude_range_screen.first;
    const double column = (x - left) / view.pixel_to_length;
    // With H = 600, bottom = 0 and 0.5 m per pixel, a top edge at y = 100 lands on row 400.
    const double row = H - (y - bottom) / view.pixel_to_height;
    int x0, x1, y0, y1;
    pixel_span(column, length / view.pixel_to_length, x0, x1);
    pixel_span(row, height / view.pixel_to_height, y0, y1);
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    if (transparent)
        fill_translucent(canvas, rect, color, band);
    else
        fill_rect(canvas, rect, color, band);
}

bool sprite_place(const View& view, double H, const Sprite& sprite, double x, double y, int& column, int& row) {
    const auto [left, right] = view.position_range_screen;
    const auto [bottom, top] = view.altitude_range_screen;
    const double ptl = view.pixel_to_length;
    const double pth = view.pixel_to_height;
    // The sprite's pixel size is turned into metres for this test. Merely touching an edge counts
    // as in view; on false, column and row are left unset.
    if (x > right || x + sprite.w * ptl < left || y > top || y + sprite.h * pth < bottom) return false;
    column = pixel_edge((x - left) / ptl);
    row = pixel_edge(H - (y - bottom) / pth - sprite.h);
    return true;
}

void draw_sprite(Canvas& canvas, const View& view, double H, const Sprite& sprite, double x, double y, Band band) {
    int column = 0;
    int row = 0;
    if (sprite_place(view, H, sprite, x, y, column, row)) blit(canvas, sprite, column, row, band);
}

double background_bottom_row(const View& view, double H, double altitude) {
    // With a scroll factor of 0.2, H = 600, altitude 100, view bottom 50 and 0.5 m per pixel, this
    // gives 600 - (100 - 10) / 0.5 = 420.
    return H - (altitude - vertical_scroll_factor * view.altitude_range_screen.first) / view.pixel_to_height;
}

void draw_background(Canvas& canvas, const View& view, double H, const Sprite& sprite, double parallax_X,
                     double altitude, Band band) {
    // The height is subtracted before rounding, just as row_top in render/layers_draw.cpp does;
    // the two must stay alike or the fast drawing would shift rows against this one.
    const double row = background_bottom_row(view, H, altitude) - sprite.h;
    blit(canvas, sprite, pixel_edge(parallax_X), pixel_edge(row), band);
}
