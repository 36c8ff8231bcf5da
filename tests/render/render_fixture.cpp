/*
 * Starts headless games from a folder of images, steps them with scripted keys and reads back the
 * pixels they drew. Starting a game moves the whole process into the image folder. Frames then
 * advance one by one, and the readers look at the canvas as the last frame left it, so a picture
 * needed later has to be copied first. SDL and font failures in the helpers that measure, render
 * or convert are thrown as exceptions, ending the test at once.
 */
#include "render_fixture.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "frame/frame.h"
#include "app/startup.h"
#include "render/image.h"

std::unique_ptr<Game> start_headless_game(int w, int h, std::uint64_t seed, int draw_threads) {
    const char* other = std::getenv("FLIGHTSIM_TEST_ASSETS");
    // An empty variable counts as unset, so the project's own assets folder is used.
    std::filesystem::current_path(other && *other ? std::string(other) : std::string(FLIGHTSIM_SOURCE_DIR) + "/assets");
    StartOptions options;
    options.W = w;
    options.H = h;
    options.seed = seed;
    options.draw_threads = draw_threads;
    return start_headless(options);
}

HeldKeys held(bool up, bool q, bool left, bool w, bool a) {
    HeldKeys keys;
    keys.up = up;
    keys.q = q;
    keys.left = left;
    keys.w = w;
    keys.a = a;
    return keys;
}

void fly(Game& game, long frames, const HeldKeys& keys, int dt_ms) {
    // Stops early once the game ends, so fewer frames may have run; callers that depend on the
    // full flight check game.run afterwards.
    for (long n = 0; n < frames && game.run; ++n) run_frame(game, dt_ms, keys, {});
}

Rgb pixel_at(const Game& game, int x, int y) {
    SDL_Surface* s = game.canvas.frame;
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) throw std::out_of_range("pixel outside the frame");
    // The pitch is in bytes and may include padding, so the row step is pitch / 4 pixels rather
    // than the width.
    const Uint32 value = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}

// The tolerance is per channel and inclusive; 0 asks for equal colours.
bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

Rgb blend(Rgb over, Rgb under, int alpha) {
    // Adding 127 rounds to the nearest value: 92 over 87 at alpha 150 gives (13800 + 9135 + 127) /
    // 255 = 90, where plain division would give 89.
    auto mix = [alpha](int a, int b) { return (a * alpha + b * (255 - alpha) + 127) / 255; };
    return {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b)};
}

FrameCopy copy_frame(const Game& game) {
    FrameCopy copy;
    copy.w = game.canvas.frame->w;
    copy.h = game.canvas.frame->h;
    copy.pixels.reserve(grid_index(0, copy.h, copy.w));
    for (int y = 0; y < copy.h; ++y)
        for (int x = 0; x < copy.w; ++x) copy.pixels.push_back(pixel_at(game, x, y));
    return copy;
}

int text_width(TTF_Font* font, const std::string& text) {
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) throw std::runtime_error(TTF_GetError());
    return w;
}

double text_shown_at(const Game& game, TTF_Font* font, const std::string& text, int x, int y) {
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!line) throw std::runtime_error(TTF_GetError());
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(line);
    if (!argb) throw std::runtime_error(SDL_GetError());
    const SDL_Surface* frame = game.canvas.frame;
    long opaque = 0;
    long whites = 0;
    for (int row = 0; row < argb->h; ++row)
        for (int col = 0; col < argb->w; ++col) {
            const Uint32 value = static_cast<const Uint32*>(argb->pixels)[row * (argb->pitch / 4) + col];
            // Smoothed glyph edges mix with the background, so only pixels of full alpha, the top
            // byte in ARGB8888, are counted.
            if ((value >> 24) != 255) continue;
            ++opaque;
            const int fx = x + col;
            const int fy = y + row;
            // Bounds come first because pixel_at throws outside the frame; text cut off by an edge
            // still counts as opaque and lowers the share.
            if (fx >= 0 && fy >= 0 && fx < frame->w && fy < frame->h && near(pixel_at(game, fx, fy), WHITE)) ++whites;
        }
    SDL_FreeSurface(argb);
    return opaque == 0 ? 0 : static_cast<double>(whites) / static_cast<double>(opaque);
}

namespace {

SpriteHandle transparent_like(const SpriteHandle& sprite) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, sprite->w, sprite->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) throw std::runtime_error(SDL_GetError());
    SDL_FillRect(s, nullptr, 0);  // alpha 0 everywhere
    return std::make_shared<const Sprite>(s);
}

}  // namespace

// The members take hold of the original pictures before the body replaces them. The game must
// outlive this object, whose destructor writes them back.
HiddenAircraft::HiddenAircraft(Game& g)
    : game(g), gear_down(g.plane_pictures.gear_down), gear_up(g.plane_pictures.gear_up) {
    game.plane_pictures.gear_down = transparent_like(gear_down);
    game.plane_pictures.gear_up = transparent_like(gear_up);
}

HiddenAircraft::~HiddenAircraft() {
    game.plane_pictures.gear_down = gear_down;
    game.plane_pictures.gear_up = gear_up;
}

void save_frame_png(const Game& game, const std::string& path) { IMG_SavePNG(game.canvas.frame, path.c_str()); }
