#include "game/frame.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "game/challenges.h"
#include "game/end_screen_loop.h"
#include "game/game_state.h"
#include "game/ghost.h"
#include "game/present.h"
#include "game/startup.h"
#include "hud/aids_draw.h"
#include "hud/overlays.h"
#include "hud/panels.h"
#include "render/aircraft.h"
#include "render/image.h"
#include "render/layers_draw.h"
#include "render/scenery.h"
#include "render/windsock.h"
#include "sound/sound_link.h"
#include "weather/wind_profile.h"

namespace {

constexpr Uint32 OUTSIDE_RUNWAY_PAUSE_MS = 500;

// Bands of lines per drawing thread: more bands than threads, so a thread
// that finishes early takes another.
constexpr int BANDS_PER_THREAD = 2;

// Sky, background rows, airports, the shadow (unless none is cast) and the
// clouds of one band of lines: everything under the aircraft. Every step
// only reads and writes its own pixels, so a band is the same whichever
// thread draws it.
void draw_scene_band(Game& game, const ShadowCaster& shadow, int thread, Band band) {
    const bool own = thread == 0;
    const ScenePictures* copies = own ? nullptr : &game.helper_pictures[static_cast<std::size_t>(thread - 1)];
    Canvas& canvas = game.canvas;
    const View& view = game.view;
    const double H = game.H;
    draw_sky_and_rows(canvas, view, H, background_sky_color,
                      {{game.landscape, own ? game.landscape_picture : copies->landscape},
                       {game.city, own ? game.city_picture : copies->city}},
                      band);
    draw_airports(canvas, view, H, own ? *game.airport_image : *copies->airport, band);
    if (game.weather) draw_windsocks(canvas, view, H, steady_wind(game.weather->settings, WIND_REFERENCE_HEIGHT), band);
    if (game.assist) draw_landing_aids(canvas, view, H, *game.plane, band);
    draw_shadow(canvas, view, game.W, H, shadow, band);
    draw_clouds(canvas, game.clouds_to_draw, game.cloud_images, game.cloud_shapes,
                game.cloud_pieces[static_cast<std::size_t>(thread)], band);
}

// The scene, the aircraft over it and, if given, the indicators' translucent
// background over both: in that order on every pixel. On several threads
// the scene is drawn in bands of lines; the lines the aircraft can reach
// are one band, the asking thread's, which draws the aircraft over it, so
// the other threads go on with their bands meanwhile, and every band lays
// the panel's background on its own lines.
void draw_scene_and_aircraft(Game& game, const ShadowCaster& shadow, const SDL_Rect* panel) {
    const Plane& plane = *game.plane;
    Canvas& canvas = game.canvas;
    choose_clouds(game.clouds_to_draw, game.view, game.W, game.H, game.clouds, game.cloud_images, game.cloud_shapes,
                  game.images.cloud_image->w);
    const int threads = game.bands.threads();
    if (game.cloud_pieces.size() < static_cast<std::size_t>(threads))
        game.cloud_pieces.resize(static_cast<std::size_t>(threads));
    const int lines = canvas.frame->h;
    const int bands = threads * BANDS_PER_THREAD;

    if (threads == 1 || plane.crashed || !game.ghost.empty()) {
        const int count = threads == 1 ? 1 : bands;
        game.bands.run(count, [&](int b, int thread) {
            draw_scene_band(game, shadow, thread, Band{lines * b / count, lines * (b + 1) / count});
        });
        if (!game.ghost.empty()) draw_ghost(game);
        draw_aircraft(canvas, game.view, game.H, plane, game.plane_pictures);
        if (panel) fill_translucent(canvas, *panel, grey);
        return;
    }

    const Band reach = aircraft_lines(game.view, plane, game.plane_pictures);
    const Band aircraft{std::clamp(reach.first, 0, lines), std::clamp(reach.end, 0, lines)};
    game.bands.run(
        bands + 1,
        [&](int b, int thread) {
            if (b == 0) {
                draw_scene_band(game, shadow, thread, aircraft);
                draw_aircraft(canvas, game.view, game.H, plane, game.plane_pictures);
                if (panel) fill_translucent(canvas, *panel, grey, aircraft);
                return;
            }
            const Band whole{lines * (b - 1) / bands, lines * b / bands};
            for (const Band part : {Band{whole.first, std::min(whole.end, aircraft.first)},
                                    Band{std::max(whole.first, aircraft.end), whole.end}}) {
                if (part.first >= part.end) continue;
                draw_scene_band(game, shadow, thread, part);
                if (panel) fill_translucent(canvas, *panel, grey, part);
            }
        },
        true);
}

// Works out a challenge's landing report as its flight ends, with the place
// the landing takes among the kept ones, into the game's report lines.
void prepare_landing_report(Game& game, GameEnd end) {
    const LandingReport report = landing_report(game.landing, *game.plane, end);
    std::vector<std::string> lines = landing_report_lines(report);
    lines.insert(lines.begin(), std::string("Landing report: ") + game.challenge->name);
    if (const auto shear = shear_line(game.shear)) lines.insert(lines.begin() + 1, *shear);
    if (report.score > 0 && game.placement) {
        const std::string place = game.placement(report.score);
        if (!place.empty()) lines.push_back(place);
    }
    game.report_lines = std::move(lines);
    game.report_score = report.score;
}

// Runs the end screen for the first end the game meets; false on a close request.
bool end_game(Game& game, GameEnd why, const char* message, bool gameover) {
    if (game.run) game.end = why;
    if (game.run && game.challenge) prepare_landing_report(game, why);
    if (game.run && game.sound) send_frame(*game.sound, hear_end(game.sound_cues, why));
    return endScreen(game, message, gameover);
}

}  // namespace

FrameResult run_frame(Game& game, int dt_ms, const HeldKeys& keys, const std::vector<WindowEvent>& events) {
    Plane& plane = *game.plane;
    View& view = game.view;
    game.dt = dt_ms / 1000.0;
    game.frame += 1;
    game.flown_ms += dt_ms;

    spawn_clouds(game.clouds, game.random, game.frame, view.position_range_screen.second,
                 view.altitude_range_screen.second);
    game.positional_change = shift_view_horizontally(view, plane.horizontal_speed, game.dt);
    discard_clouds(game.clouds, view.position_range_screen.first, game.images.cloud_image->w, view.pixel_to_length);
    shift_view_vertically(view, plane.y, plane.vertical_speed, game.dt);

    scroll_landscape(game.landscape, game.positional_change, view.pixel_to_length);
    const CityZones zones =
        city_zones(plane.position, view.position_range_screen.second, game.city.tile_width * view.pixel_to_length);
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
    // The shadow is cast from where the aircraft was before this step; a
    // wreck casts none, also one wrecked in this step.
    ShadowCaster shadow = shadow_caster(plane);
    if (game.weather) blow_on(*game.weather, plane, game.dt);
    plane.update_physics(game.dt);
    plane.y = aircraft_screen_y(game.view, plane.altitude);
    shadow.crashed = plane.crashed;
    if (game.challenge) observe_landing(game.landing, plane);
    if (game.weather && game.weather->settings.microburst)
        observe_shear(game.shear, *game.weather->settings.microburst, plane);
    if (game.sound) send_frame(*game.sound, hear_frame(game.sound_cues, plane, game.dt));

    // The indicators' background goes down with the scene, unless an end
    // screen is drawn between the aircraft and the panels.
    std::optional<FlightIndicators> indicators;
    if (game.drawing) {
        if (!(game.run && end_check(plane) != GameEnd::none)) indicators = flight_indicators(game.hud, plane, game.W);
        draw_scene_and_aircraft(game, shadow, indicators ? &indicators->background : nullptr);
    }

    switch (end_check(plane)) {
        case GameEnd::crashed:
            if (!end_game(game, GameEnd::crashed, CRASH_MESSAGE, true)) return FrameResult::closed;
            break;
        case GameEnd::outside_runway:
            if (!end_game(game, GameEnd::outside_runway, OUTSIDE_RUNWAY_MESSAGE, true)) return FrameResult::closed;
            if (!game.headless) SDL_Delay(OUTSIDE_RUNWAY_PAUSE_MS);
            break;
        default: break;
    }

    if (game.drawing) {
        if (indicators)
            draw_indicator_lines(game.canvas, *indicators, game.W);
        else
            draw_flight_indicators(game.canvas, game.hud, plane, game.W);
    }
    objectives_panel(game.objectives, plane, game.drawing ? &game.canvas : nullptr, game.hud, game.W, game.assist);
    bool all_met = true;
    for (const auto& test : game.objectives.conditions) all_met = test(plane) && all_met;
    // No end screen's titles are drawn over the assist panel: it is left
    // out of a frame that ends the game.
    if (game.drawing && game.assist && game.run && !all_met)
        draw_assist_panel(game.canvas, game.hud, game.view, plane, game.plane_pictures, game.W, game.H,
                          game.weather ? &game.weather->settings : nullptr);
    if (all_met && !end_game(game, GameEnd::success, SUCCESS_MESSAGE, false)) return FrameResult::closed;

    present(game);
    return game.run ? FrameResult::running : FrameResult::ended;
}
