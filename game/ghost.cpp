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
    if (game.ghost_source != plane.gear_down_sprite) {
        game.ghost_source = plane.gear_down_sprite;
        game.ghost_gear_down = duplicate_image(*plane.gear_down_sprite);
        game.ghost_gear_up = duplicate_image(*plane.gear_up_sprite);
    }
    Plane ghost = plane;
    ghost.x = plane.x + (at->position - plane.position) / view.pixel_to_length;
    ghost.y = plane.y - (at->altitude - plane.altitude) * vertical_scroll_factor / view.pixel_to_height;
    ghost.pitch = at->pitch;
    ghost.gear_down = at->gear_down;
    ghost.crashed = false;
    ghost.gear_down_sprite = game.ghost_gear_down;
    ghost.gear_up_sprite = game.ghost_gear_up;
    // Turned about its wheels it stays within a sprite's length and height of its box.
    const double reach = view.plane_size.w + view.plane_size.h;
    if (ghost.x + reach < 0 || ghost.x - reach > game.W || ghost.y + reach < 0 || ghost.y - reach > game.H) return;
    draw_aircraft_translucent(game.canvas, view, game.H, ghost, GHOST_ALPHA);
}
