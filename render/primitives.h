#pragma once

#include "render/canvas.h"
#include "render/colors.h"

struct Canvas;
struct Sprite;
struct View;

// Scenery is given in world metres and reaches the frame through the view.
// H is the window height in pixels.

// A rectangle by its left edge x and its TOP edge y, reaching down by height.
// Opaque, or blended at the translucent alpha. Skipped when wholly out of view.
void draw_surface(Canvas& canvas, const View& view, double H, double x, double y, double length, double height,
                  Color color, bool transparent = false, Band band = {});

// An image at its own pixel size with its bottom-left corner at (x, y).
void draw_sprite(Canvas& canvas, const View& view, double H, const Sprite& sprite, double x, double y, Band band = {});

// Where draw_sprite puts the sprite's top-left pixel; false when it is out of view.
bool sprite_place(const View& view, double H, const Sprite& sprite, double x, double y, int& column, int& row);

// A background row's image at screen column parallax_X, placed by its altitude
// and following the view vertically at a fifth of the world's scale.
void draw_background(Canvas& canvas, const View& view, double H, const Sprite& sprite, double parallax_X,
                     double altitude, Band band = {});

// Screen row of the bottom edge of a background row placed at this altitude.
double background_bottom_row(const View& view, double H, double altitude);
