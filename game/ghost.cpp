#include "game/ghost.h"

#include "game/game_state.h"
#include "render/aircraft.h"
#include "render/image.h"

void draw_ghost(Game& game) {
    const GhostPoint* at = ghost_at(game.ghost, game.flown_ms);
    if (!at) return;
    const Plane& plane = *game.plane;
    const View& view = game.view;
    // Copies of the aircraft's pictures, made again when a resize made new ones.
    const AircraftPictures& pictures = game.plane_pictures;
    if (game.ghost_source != pictures.gear_down) {
        game.ghost_source = pictures.gear_down;
        game.ghost_pictures.gear_down = duplicate_image(*pictures.gear_down);
        game.ghost_pictures.gear_up = duplicate_image(*pictures.gear_up);
    }
    Plane ghost = plane;
    ghost.x = plane.x + (at->position - plane.position) / view.pixel_to_length;
    ghost.y = plane.y - (at->altitude - plane.altitude) * vertical_scroll_factor / view.pixel_to_height;
    ghost.pitch = at->pitch;
    ghost.gear_down = at->gear_down;
    ghost.crashed = false;
    // Turned about its wheels it stays within a sprite's length and height of its box.
    const double reach = view.plane_size.w + view.plane_size.h;
    if (ghost.x + reach < 0 || ghost.x - reach > game.W || ghost.y + reach < 0 || ghost.y - reach > game.H) return;
    draw_aircraft_translucent(game.canvas, view, game.H, ghost, game.ghost_pictures, GHOST_ALPHA);
}
