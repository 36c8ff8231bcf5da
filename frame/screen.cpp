/*
 * Fits the pictures and the frame to the aircraft and window sizes held in the flight. The entry
 * points first change the flight (its view, its start or a restart) and then call fit_screen,
 * which reads the sizes from it. Without `drawing`, the pictures are still rescaled but no frame
 * is made.
 */
#include "frame/screen.h"

#include "frame/game_state.h"
#include "frame/present.h"
#include "render/aircraft.h"
#include "render/image.h"

namespace {

constexpr double AIRPORT_SCALE = 1.0 / 9;

SpriteHandle scaled(const SpriteHandle& image, double factor, bool smooth) {
    return resize_image(*image, whole_pixels(image->w * factor), whole_pixels(image->h * factor), smooth);
}

}  // namespace

void fit_screen(Game& game) {
    const double ps_w = game.flight.view.plane_size.w;
    const double ps_h = game.flight.view.plane_size.h;
    const int w = whole_pixels(ps_w);
    const int h = whole_pixels(ps_h);
    // Scaled from the originals each time, so the losses of repeated resizes do not add up.
    game.plane_pictures.gear_down = resize_image(*game.images.plane_sprite_og, w, h, true);
    game.plane_pictures.gear_up = resize_image(*game.images.plane2_sprite_og, w, h, true);
    // Twice the aircraft's width, and as high as that width: an aircraft of 90 x 30 gives a wreck
    // of 180 x 90.
    game.plane_pictures.crash = resize_image(*game.images.crash_image_og, whole_pixels(2 * ps_w), w, true);
    game.airport_image = scaled(game.images.airport_image_og, AIRPORT_SCALE, false);
    for (ScenePictures& pictures : game.helper_pictures) pictures.airport = duplicate_image(*game.airport_image);

    if (game.drawing) {
        make_frame(game, static_cast<int>(game.flight.W), static_cast<int>(game.flight.H));
        // Must follow make_frame, which resets the canvas these textures are prepared for.
        prepare_aircraft_textures(game.canvas, game.plane_pictures);
    }
}

void screen_configuration(Game& game, double W, double H) {
    configure_flight_view(game.flight, W, H);
    fit_screen(game);
}

void finish_start_up(Game& game) {
    start_flight(game.flight);
    fit_screen(game);
}

// The new seed is drawn from the ending flight's own random source.
void restart_game(Game& game) { restart_game(game, game.flight.random.engine()); }

void restart_game(Game& game, std::uint64_t seed) {
    restart_flight(game.flight, seed);
    fit_screen(game);
    game.retry = false;
    game.run = true;
    // A challenge's landing and report, and the ghost's clock, start again with the flight.
    game.landing = LandingTrack{};
    game.report_lines.clear();
    game.hud.report_text.clear();
    game.report_score = 0;
    game.sound_cues = SoundCues{};
    game.approach = ApproachWatch{};
}
