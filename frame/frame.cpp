#include "frame/frame.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "core/challenges.h"
#include "core/flight_step.h"
#include "frame/end_screen_loop.h"
#include "frame/game_state.h"
#include "hud/end_screen.h"
#include "hud/ghost_draw.h"
#include "frame/present.h"
#include "frame/screen.h"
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

// The ghost where its flight was at this frame's time, over the scene,
// drawn with its own copies of the aircraft's pictures (made again when a
// resize made new ones).
void draw_ghost_now(Game& game) {
    const GhostPoint* at = ghost_point(*game.ghost, game.flight.flown_ms);
    if (!at) return;
    const AircraftPictures& pictures = game.plane_pictures;
    if (game.ghost_source != pictures.gear_down) {
        game.ghost_source = pictures.gear_down;
        game.ghost_pictures.gear_down = duplicate_image(*pictures.gear_down);
        game.ghost_pictures.gear_up = duplicate_image(*pictures.gear_up);
    }
    draw_ghost(game.canvas, game.flight.view, game.flight.W, game.flight.H, *game.flight.plane, *at,
               game.ghost_pictures);
}

// Where the ghost is in the world at this frame's time, for the assist's display.
std::optional<GhostSpot> ghost_spot(const Game& game) {
    if (!game.ghost) return std::nullopt;
    const GhostPoint* at = ghost_point(*game.ghost, game.flight.flown_ms);
    if (!at) return std::nullopt;
    return GhostSpot{at->position, at->altitude};
}

// Sky, background rows, airports, the shadow (unless none is cast) and the
// clouds of one band of lines: everything under the aircraft. Every step
// only reads and writes its own pixels, so a band is the same whichever
// thread draws it.
void draw_scene_band(Game& game, const ShadowCaster& shadow, int thread, Band band) {
    const bool own = thread == 0;
    const ScenePictures* copies = own ? nullptr : &game.helper_pictures[static_cast<std::size_t>(thread - 1)];
    Canvas& canvas = game.canvas;
    const View& view = game.flight.view;
    const double H = game.flight.H;
    draw_sky_and_rows(canvas, view, H, background_sky_color,
                      {{game.flight.landscape, own ? game.landscape_picture : copies->landscape},
                       {game.flight.city, own ? game.city_picture : copies->city}},
                      band);
    draw_airports(canvas, view, H, own ? *game.airport_image : *copies->airport, band);
    const Flight& flight = game.flight;
    if (flight.weather)
        draw_windsocks(canvas, view, H, steady_wind(flight.weather->settings, WIND_REFERENCE_HEIGHT), band);
    if (game.assist) draw_landing_aids(canvas, view, H, *flight.plane, game.approach, band);
    draw_shadow(canvas, view, game.flight.W, H, shadow, band);
    draw_clouds(canvas, game.clouds_to_draw, game.cloud_images, game.cloud_shapes,
                game.cloud_pieces[static_cast<std::size_t>(thread)], band);
}

// The scene, the aircraft over it and, if given, the indicators' translucent
// background over both: in that order on every pixel. On several threads
// the scene is drawn in bands of lines; the lines the aircraft can reach
// are one band, the asking thread's, which draws the aircraft over it, so
// the other threads go on with their bands meanwhile, and every band lays
// the panel's background on its own lines.
// Every picture the bands blit, readied on this thread for the frame (cheap
// once done: SDL then finds its blits ready).
void ready_scene_blits(Game& game) {
    const auto ready = [&game](const RowPicture& row) {
        ready_blits(game.canvas, row.picture->surface);
        if (row.runs) ready_blits(game.canvas, row.runs->surface);
    };
    ready(game.landscape_picture);
    ready(game.city_picture);
    ready_blits(game.canvas, game.airport_image->surface);
    for (const ScenePictures& copies : game.helper_pictures) {
        ready(copies.landscape);
        ready(copies.city);
        ready_blits(game.canvas, copies.airport->surface);
    }
}

void draw_scene_and_aircraft(Game& game, const ShadowCaster& shadow, const SDL_Rect* panel) {
    const Plane& plane = *game.flight.plane;
    Canvas& canvas = game.canvas;
    if (game.bands.threads() > 1) ready_scene_blits(game);
    choose_clouds(game.clouds_to_draw, view_in_the_air(game.flight), game.flight.W, game.flight.H, game.flight.clouds, game.cloud_images, game.cloud_shapes,
                  game.images.cloud_image->w);
    const int threads = game.bands.threads();
    if (game.cloud_pieces.size() < static_cast<std::size_t>(threads))
        game.cloud_pieces.resize(static_cast<std::size_t>(threads));
    const int lines = canvas.frame->h;
    const int bands = threads * BANDS_PER_THREAD;

    if (threads == 1 || plane.crashed || game.ghost) {
        const int count = threads == 1 ? 1 : bands;
        game.bands.run(count, [&](int b, int thread) {
            draw_scene_band(game, shadow, thread, Band{lines * b / count, lines * (b + 1) / count});
        });
        draw_aircraft(canvas, game.flight.view, game.flight.H, plane, game.plane_pictures);
        // Over the aircraft, so that where the two overlap its tint shows.
        if (game.ghost) draw_ghost_now(game);
        if (panel) fill_translucent(canvas, *panel, grey);
        return;
    }

    const Band reach = aircraft_lines(game.flight.view, plane, game.plane_pictures);
    const Band aircraft{std::clamp(reach.first, 0, lines), std::clamp(reach.end, 0, lines)};
    game.bands.run(
        bands + 1,
        [&](int b, int thread) {
            if (b == 0) {
                draw_scene_band(game, shadow, thread, aircraft);
                draw_aircraft(canvas, game.flight.view, game.flight.H, plane, game.plane_pictures);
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

}  // namespace

void draw_backdrop(Game& game) {
    // No shadow and no landing aids: the scene alone.
    const ShadowCaster none{0, 0, 0, true};
    const bool assist = std::exchange(game.assist, false);
    choose_clouds(game.clouds_to_draw, view_in_the_air(game.flight), game.flight.W, game.flight.H, game.flight.clouds,
                  game.cloud_images, game.cloud_shapes, game.images.cloud_image->w);
    const int threads = game.bands.threads();
    if (game.cloud_pieces.size() < static_cast<std::size_t>(threads))
        game.cloud_pieces.resize(static_cast<std::size_t>(threads));
    const int lines = game.canvas.frame->h;
    const int count = threads * BANDS_PER_THREAD;
    game.bands.run(count, [&](int b, int thread) {
        draw_scene_band(game, none, thread, Band{lines * b / count, lines * (b + 1) / count});
    });
    game.assist = assist;
}

namespace {

// Works out a challenge's landing report as its flight ends, with the place
// the landing takes among the kept ones, into the game's report lines.
void prepare_landing_report(Game& game, GameEnd end) {
    const LandingReport report = landing_report(game.landing, *game.flight.plane, end);
    std::vector<std::string> lines = landing_report_lines(report);
    lines.insert(lines.begin(), std::string("Landing report: ") + game.flight.challenge->name);
    if (const auto shear = shear_line(game.flight.shear)) lines.insert(lines.begin() + 1, *shear);
    // Asked for a crash too: a flight that is no landing to keep says why.
    if (game.placement) {
        const std::string place = game.placement(report.score);
        if (!place.empty()) lines.push_back(place);
    }
    // W on its end screen, for a flight flown with the keys.
    if (game.watch_landing) lines.emplace_back(WATCH_HINT);
    game.report_lines = std::move(lines);
    game.report_score = report.score;
}

// The end screen of the end this frame brought; false on a close request.
bool end_game(Game& game, GameEnd end) {
    if (game.flight.challenge) prepare_landing_report(game, end);
    if (game.sound) send_frame(*game.sound, hear_end(game.sound_cues, end));
    switch (end) {
        case GameEnd::crashed: return endScreen(game, CRASH_MESSAGE, true);
        case GameEnd::outside_runway: return endScreen(game, OUTSIDE_RUNWAY_MESSAGE, true);
        default: return endScreen(game, SUCCESS_MESSAGE, false);
    }
}

}  // namespace

bool sound_muted(const Game& game) { return game.sound && game.sound->muted.load(std::memory_order_relaxed); }

FrameResult run_frame(Game& game, int dt_ms, const HeldKeys& keys, const std::vector<WindowEvent>& events) {
    game.step = step_flight(game.flight, dt_ms, keys, events);
    if (game.step.closed) return FrameResult::closed;
    if (game.step.resized) fit_screen(game);
    if (game.ghost) fly_ghost_to(*game.ghost, game.flight.flown_ms);
    return updateScreen(game, game.step);
}

FrameResult updateScreen(Game& game, const FlightStep& step) {
    const Plane& plane = *game.flight.plane;
    const double W = game.flight.W;
    // The shadow is cast from where the aircraft was before this step; a
    // wreck casts none, also one wrecked in this step.
    const ShadowCaster shadow{step.before.x, step.before.length, step.before.pitch, plane.crashed};
    if (game.flight.challenge) observe_landing(game.landing, plane, step.touchdown);
    watch_approach(game.approach, plane, game.flight.dt, game.flight.frame);
    if (game.sound) send_frame(*game.sound, hear_frame(game.sound_cues, plane, step.touchdown, game.flight.dt));

    // The indicators' background goes down with the scene, unless an end
    // screen is drawn between the aircraft and the panels.
    std::optional<FlightIndicators> indicators;
    if (game.drawing) {
        if (step.end_check == GameEnd::none) indicators = flight_indicators(game.hud, plane, W);
        draw_scene_and_aircraft(game, shadow, indicators ? &indicators->background : nullptr);
        if (sound_muted(game)) draw_muted_marker(game.canvas, W);
    }

    if (step.end == GameEnd::crashed || step.end == GameEnd::outside_runway) {
        if (!end_game(game, step.end)) return FrameResult::closed;
        if (step.end == GameEnd::outside_runway && !game.headless) SDL_Delay(OUTSIDE_RUNWAY_PAUSE_MS);
    }

    if (game.drawing) {
        if (indicators)
            draw_indicator_lines(game.canvas, *indicators, W);
        else
            draw_flight_indicators(game.canvas, game.hud, plane, W);
        objectives_panel(game.canvas, game.hud, game.flight.objectives, W, game.assist);
        // No end screen's titles are drawn over the assist panel: it is left
        // out of a frame that ends the game.
        if (game.assist && step.end == GameEnd::none)
            draw_assist_panels(game.canvas, game.hud, game.flight.view, plane, game.plane_pictures, W, game.flight.H,
                               {game.approach, game.flight.dt, ghost_spot(game),
                                game.flight.weather ? &game.flight.weather->settings : nullptr});
    }
    if (step.end == GameEnd::success && !end_game(game, GameEnd::success)) return FrameResult::closed;
    if (game.drawing && game.flight.frame < game.notice_until)
        draw_notice(game.canvas, game.hud, W, game.flight.H, game.notice);

    if (game.before_present) game.before_present(game);
    present(game);
    return game.run ? FrameResult::running : FrameResult::ended;
}
