#include "hud/ghost_draw.h"

#include <optional>

#include "flight/plane.h"
#include "practice/ghost_track.h"

namespace {

// The aircraft as the ghost: where its flight was, placed as the aircraft
// is; none while off the screen.
std::optional<Plane> ghost_plane(const View& view, double W, double H, const Plane& plane, const GhostPoint& at) {
    Plane ghost = plane;
    ghost.x = plane.x + (at.position - plane.position) / view.pixel_to_length;
    ghost.y = plane.y - (at.altitude - plane.altitude) * vertical_scroll_factor / view.pixel_to_height;
    ghost.pitch = at.pitch;
    ghost.gear_down = at.gear_down;
    ghost.crashed = false;
    // Turned about its wheels it stays within a sprite's length and height of its box.
    const double reach = view.plane_size.w + view.plane_size.h;
    if (ghost.x + reach < 0 || ghost.x - reach > W || ghost.y + reach < 0 || ghost.y - reach > H) return std::nullopt;
    return ghost;
}

}  // namespace

void draw_ghost(Canvas& canvas, const View& view, double W, double H, const Plane& plane, const GhostPoint& at,
                const AircraftPictures& pictures) {
    if (const auto ghost = ghost_plane(view, W, H, plane, at))
        draw_aircraft_translucent(canvas, view, H, *ghost, pictures, GHOST_ALPHA, GHOST_TINT);
}

SDL_Rect ghost_box(const View& view, double W, double H, const Plane& plane, const GhostPoint& at,
                   const AircraftPictures& pictures) {
    const auto ghost = ghost_plane(view, W, H, plane, at);
    return ghost ? aircraft_box(view, *ghost, pictures) : SDL_Rect{0, 0, 0, 0};
}
