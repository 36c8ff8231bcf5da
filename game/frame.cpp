#include "game/frame.h"

#include <SDL.h>

#include "game/end_screen.h"
#include "game/game_state.h"
#include "game/overlays.h"
#include "game/panels.h"
#include "game/startup.h"
#include "render/aircraft.h"
#include "render/image.h"
#include "render/layers_draw.h"
#include "render/scenery.h"

namespace {

constexpr Uint32 OUTSIDE_RUNWAY_PAUSE_MS = 500;

// Bands of lines per drawing thread: more bands than threads, so a thread
// that finishes early takes another.
constexpr int BANDS_PER_THREAD = 2;

// Sky, background rows, airports, the shadow (unless the aircraft has
// crashed) and the clouds: everything under the aircraft. Drawn in bands of
// lines on the drawing threads; each pixel's drawing is the same whichever
// thread draws its band, as every step only reads and writes its own pixel.
void draw_scene(Game& game) {
    const Plane& plane = *game.plane;
    const View& view = game.view;
    Canvas& canvas = game.canvas;
    const double H = game.H;
    choose_clouds(game.clouds_to_draw, view, game.W, H, game.clouds, game.cloud_images, game.cloud_shapes,
                  game.images.cloud_image->w);
    const int threads = game.bands.threads();
    if (game.cloud_pieces.size() < static_cast<std::size_t>(threads))
        game.cloud_pieces.resize(static_cast<std::size_t>(threads));
    const int bands = threads > 1 ? threads * BANDS_PER_THREAD : 1;
    const int lines = canvas.frame->h;
    game.bands.run(bands, [&](int b, int thread) {
        const bool own = thread == 0;
        const ScenePictures* copies = own ? nullptr : &game.helper_pictures[static_cast<std::size_t>(thread - 1)];
        const Band band{lines * b / bands, lines * (b + 1) / bands};
        draw_sky_and_rows(canvas, view, H, background_sky_color,
                          {{game.landscape, own ? game.landscape_picture : copies->landscape},
                           {game.city, own ? game.city_picture : copies->city}},
                          band);
        draw_airports(canvas, view, H, own ? *game.airport_image : *copies->airport, band);
        if (!plane.crashed) draw_shadow(canvas, view, game.W, H, plane, band);
        draw_clouds(canvas, game.clouds_to_draw, game.cloud_images, game.cloud_shapes,
                    game.cloud_pieces[static_cast<std::size_t>(thread)], band);
    });
}

// The flight step, the sprite's screen height, then the sprite.
void update(Game& game, Plane& plane) {
    const bool crashed_before = plane.crashed;
    plane.update_physics(game.dt);
    plane.y = aircraft_screen_y(game.view, plane.altitude);
    if (!game.drawing) return;
    // The shadow went down before this step wrecked the aircraft; the end
    // screen shows this frame, and a wreck casts no shadow, so the scene
    // under the wreck is drawn again without it.
    if (plane.crashed && !crashed_before) draw_scene(game);
    draw_aircraft(game.canvas, game.view, game.H, plane);
}

// Runs the end screen for the first end the game meets; false on a close request.
bool end_game(Game& game, GameEnd why, const char* message, bool gameover) {
    if (game.run) game.end = why;
    return endScreen(game, message, gameover);
}

}  // namespace

FrameResult run_frame(Game& game, int dt_ms, const HeldKeys& keys, const std::vector<WindowEvent>& events) {
    Plane& plane = *game.plane;
    View& view = game.view;
    game.dt = dt_ms / 1000.0;
    game.frame += 1;

    spawn_clouds(game.clouds, game.random, game.frame, view.position_range_screen.second,
                 view.altitude_range_screen.second);
    game.positional_change = shift_view_horizontally(view, plane.horizontal_speed, game.dt);
    discard_clouds(game.clouds, view.position_range_screen.first, game.images.cloud_image->w,
                   view.pixel_to_length);
    shift_view_vertically(view, plane.y, plane.vertical_speed, game.dt);

    scroll_landscape(game.landscape, game.positional_change, view.pixel_to_length);
    const CityZones zones = city_zones(plane.position, view.position_range_screen.second,
                                       game.city.tile_width * view.pixel_to_length);
    scroll_city(game.city, game.positional_change, view.pixel_to_length, zones, game.W);

    for (const WindowEvent& event : events) {
        if (event.kind == WindowEvent::Kind::close) return FrameResult::closed;
        apply_resize(game, event.w, event.h);
    }

    apply_controls(plane, keys, game.frame, game.last_frame);
    return updateScreen(game);
}

FrameResult updateScreen(Game& game) {
    Plane& plane = *game.plane;
    if (game.drawing) draw_scene(game);
    update(game, plane);

    switch (end_check(plane)) {
        case GameEnd::crashed:
            if (!end_game(game, GameEnd::crashed, CRASH_MESSAGE, true)) return FrameResult::closed;
            break;
        case GameEnd::outside_runway:
            if (!end_game(game, GameEnd::outside_runway, OUTSIDE_RUNWAY_MESSAGE, true))
                return FrameResult::closed;
            if (!game.headless) SDL_Delay(OUTSIDE_RUNWAY_PAUSE_MS);
            break;
        default:
            break;
    }

    if (game.drawing) {
        draw_flight_indicators(game);
        if (game.assist) draw_assist_panel(game);
    }
    objectives_panel(game);
    bool all_met = true;
    for (const auto& test : game.objectives.conditions) all_met = test(plane) && all_met;
    if (all_met && !end_game(game, GameEnd::success, SUCCESS_MESSAGE, false)) return FrameResult::closed;

    present(game);
    return game.run ? FrameResult::running : FrameResult::ended;
}
