#include "render_fixture.h"

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "game/frame.h"
#include "game/startup.h"

std::unique_ptr<Game> start_headless_game(int w, int h, std::uint64_t seed) {
    std::filesystem::current_path(std::string(FLIGHTSIM_SOURCE_DIR) + "/assets");
    auto game = std::make_unique<Game>();
    StartOptions options;
    options.window = false;
    options.draw = true;
    options.W = w;
    options.H = h;
    options.seed = seed;
    start_up(*game, options);
    finish_start_up(*game);
    return game;
}

void fly(Game& game, long frames, const HeldKeys& keys, int dt_ms) {
    for (long n = 0; n < frames && game.run; ++n) run_frame(game, dt_ms, keys, {});
}

Rgb pixel_at(const Game& game, int x, int y) {
    SDL_Surface* s = game.canvas.frame;
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) throw std::out_of_range("pixel outside the frame");
    const Uint32 value = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}

bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

void save_frame_png(const Game& game, const std::string& path) { IMG_SavePNG(game.canvas.frame, path.c_str()); }
