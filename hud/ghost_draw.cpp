#include "hud/ghost_draw.h"

#include "flight/plane.h"
#include "practice/ghost_track.h"

void draw_ghost(Canvas& canvas, const View& view, double W, double H, const Plane& plane, const GhostPoint& at,
                const AircraftPictures& pictures) {
    Plane ghost = plane;
    ghost.x = plane.x + (at.position - plane.position) / view.pixel_to_length;
    ghost.y = plane.y - (at.altitude - plane.altitude) * vertical_scroll_factor / view.pixel_to_height;
    ghost.pitch = at.pitch;
    ghost.gear_down = at.gear_down;
    ghost.crashed = false;
    // Turned about its wheels it stays within a sprite's length and height of its box.
    const double reach = view.plane_size.w + view.plane_size.h;
    if (ghost.x + reach < 0 || ghost.x - reach > W || ghost.y + reach < 0 || ghost.y - reach > H) return;
    draw_aircraft_translucent(canvas, view, H, ghost, pictures, GHOST_ALPHA, GHOST_TINT);
}
