#pragma once

struct Canvas;
struct Plane;
struct View;

// The aircraft turned by its pitch about its main wheels, or its wreck.
void draw_aircraft(Canvas& canvas, const View& view, double H, const Plane& plane);

// Screen point of the main wheels, about which the sprite turns.
struct Pivot {
    double x, y;
};
Pivot wheel_pivot(const View& view, const Plane& plane);
