#pragma once

struct Canvas;
struct ParallaxRows;
struct Sprite;
struct View;

// Draws every row of the set, in order, each row's tiles in order.
void draw_rows(Canvas& canvas, const View& view, double H, const ParallaxRows& rows,
               const Sprite& picture);
