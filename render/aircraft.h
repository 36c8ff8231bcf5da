#pragma once

#include "render/canvas.h"
#include "render/colors.h"
#include "render/sprite_handle.h"

struct Canvas;
struct Plane;
struct View;

// The aircraft's pictures, scaled anew at every screen configuration: both
// gear positions at the aircraft's drawn size, and the wreck.
struct AircraftPictures {
    SpriteHandle gear_down;
    SpriteHandle gear_up;
    SpriteHandle crash;

    // The picture of the flying aircraft with its gear down or up.
    const SpriteHandle& with_gear(bool down) const { return down ? gear_down : gear_up; }
};

// The aircraft turned by its pitch about its main wheels, or its wreck.
void draw_aircraft(Canvas& canvas, const View& view, double H, const Plane& plane, const AircraftPictures& pictures);

// The same, see-through: alpha 0 (invisible) to 255 (as drawn), each colour
// scaled by the tint's. Its pictures must be its own, since the renderer
// keeps the alpha and the tint with their copies.
void draw_aircraft_translucent(Canvas& canvas, const View& view, double H, const Plane& plane,
                               const AircraftPictures& pictures, unsigned char alpha, Color tint = white);

// Makes the renderer's copies of both gear pictures at a screen
// configuration, so that raising or lowering the gear makes none in a frame.
void prepare_aircraft_textures(Canvas& canvas, const AircraftPictures& pictures);

// Screen point of the main wheels, about which the sprite turns.
struct Pivot {
    double x, y;
};
Pivot wheel_pivot(const View& view, const Plane& plane);

// The distance (px) from the pivot to the sprite's farthest corner: the
// turned sprite stays within it, whatever its pitch.
double aircraft_reach(const View& view, const Plane& plane, const AircraftPictures& pictures);

// The box the sprite turned by its pitch covers (about its pivot, either
// way round, with a pixel for the renderer's rounding). Not for a wreck.
SDL_Rect aircraft_box(const View& view, const Plane& plane, const AircraftPictures& pictures);

// The frame lines the turned sprite can reach, whatever its pitch: those of
// the circle about the pivot through the sprite's farthest corner, with
// room for the renderer's rounding. Not for a wreck.
Band aircraft_lines(const View& view, const Plane& plane, const AircraftPictures& pictures);
