#include "render/canvas.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

Canvas::~Canvas() { release(); }

void Canvas::forget_textures() {
    for (Texture& t : textures) SDL_DestroyTexture(t.texture);
    textures.clear();
}

void Canvas::release() {
    forget_textures();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (frame) SDL_FreeSurface(frame);
    if (end_screen) SDL_FreeSurface(end_screen);
    renderer = nullptr;
    frame = nullptr;
    end_screen = nullptr;
}

void Canvas::reset(int w, int h, void* pixels, int pitch) {
    release();
    frame = pixels ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888)
                   : SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!frame) throw std::runtime_error(std::string("cannot create the frame: ") + SDL_GetError());
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    renderer = SDL_CreateSoftwareRenderer(frame);
    if (!renderer) throw std::runtime_error(std::string("cannot create the renderer: ") + SDL_GetError());
}

std::uint32_t* pixel_line(const SDL_Surface* surface, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * surface->pitch);
}

int pixel_edge(double coordinate) {
    constexpr double LIMIT = 1 << 28;
    return static_cast<int>(std::floor(std::clamp(coordinate, -LIMIT, LIMIT) + 0.5));
}

namespace {

// The rectangle's part inside the frame and the band; false when none.
bool clip_to(const Canvas& canvas, const SDL_Rect& rect, Band band, SDL_Rect& clipped) {
    const int first = std::max(band.first, 0);
    const int end = std::min(band.end, canvas.frame->h);
    const SDL_Rect area{0, first, canvas.frame->w, end - first};
    return area.h > 0 && SDL_IntersectRect(&rect, &area, &clipped);
}

// Four pixels' bytes, each widened to 16 bits for the arithmetic.
constexpr int PIXELS_PER_BLOCK = 4;
constexpr std::size_t LANES = 4 * std::size_t{PIXELS_PER_BLOCK};
using LaneBytes = std::uint8_t __attribute__((vector_size(LANES)));
using Lanes = std::uint16_t __attribute__((vector_size(2 * LANES)));

// x / 255, truncated, for x up to 255 * 255, without dividing.
constexpr unsigned divide_by_255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }

constexpr bool divides_by_255() {
    for (unsigned x = 0; x <= 255 * 255; ++x)
        if (divide_by_255(x) != x / 255) return false;
    return true;
}
static_assert(divides_by_255());

}  // namespace

void fill_rect(Canvas& canvas, const SDL_Rect& rect, Color color, Band band) {
    SDL_Rect clipped;
    if (!clip_to(canvas, rect, band, clipped)) return;
    // Plain stores, four pixels at a time (the compiler leaves a plain loop
    // at one): SDL's fill bypasses the cache, and what is filled is drawn
    // over at once.
    SDL_Surface* frame = canvas.frame;
    const Uint32 value = SDL_MapRGB(frame->format, color.r, color.g, color.b);
    using Pixels = Uint32 __attribute__((vector_size(16)));
    const Pixels values = Pixels{} + value;
    constexpr int PER_STORE = sizeof(Pixels) / sizeof(Uint32);
    for (int y = clipped.y; y < clipped.y + clipped.h; ++y) {
        Uint32* pixel = pixel_line(frame, y) + clipped.x;
        Uint32* const end = pixel + clipped.w;
        for (; end - pixel >= PER_STORE; pixel += PER_STORE) std::memcpy(pixel, &values, sizeof values);
        std::fill(pixel, end, value);
    }
}

void fill_translucent(Canvas& canvas, const SDL_Rect& rect, Color color, Band band) {
    SDL_Rect clipped;
    if (!clip_to(canvas, rect, band, clipped)) return;
    // SDL blends a translucent pixel as source * alpha / 255 plus
    // destination * (255 - alpha) / 255, each quotient truncated; alpha
    // itself likewise. Every byte of a pixel is blended alike, so four
    // pixels are blended at once as sixteen bytes.
    constexpr unsigned A = TRANSLUCENT_ALPHA;
    const Uint32 source = (A << 24) | (color.r * A / 255) << 16 | (color.g * A / 255) << 8 | color.b * A / 255;
    std::array<Uint8, 4> source_bytes;
    std::memcpy(source_bytes.data(), &source, sizeof source);
    Lanes add{};
    for (std::size_t n = 0; n < LANES; ++n) add[n] = source_bytes[n % 4];
    const Lanes keep = Lanes{} + static_cast<std::uint16_t>(255 - A);

    SDL_Surface* frame = canvas.frame;
    const int blocks = clipped.w / PIXELS_PER_BLOCK;
    for (int y = clipped.y; y < clipped.y + clipped.h; ++y) {
        auto* bytes = reinterpret_cast<Uint8*>(pixel_line(frame, y) + clipped.x);
        for (int b = 0; b < blocks; ++b, bytes += LANES) {
            LaneBytes d;
            std::memcpy(&d, bytes, LANES);
            Lanes x = __builtin_convertvector(d, Lanes) * keep;
            x = (x + 1 + (x >> 8)) >> 8;  // divide_by_255, lane by lane
            const LaneBytes blended = __builtin_convertvector(add + x, LaneBytes);
            std::memcpy(bytes, &blended, LANES);
        }
        for (int n = blocks * PIXELS_PER_BLOCK * 4; n < clipped.w * 4; ++n, ++bytes)
            *bytes = static_cast<Uint8>(add[static_cast<std::size_t>(n % 4)] + divide_by_255(*bytes * (255 - A)));
    }
}

void blit_clipped(Canvas& canvas, SDL_Surface* picture, const SDL_Rect& from, int x, int y, Band band) {
    SDL_Rect source{};
    const SDL_Rect whole{0, 0, picture->w, picture->h};
    if (!SDL_IntersectRect(&from, &whole, &source)) return;
    // Where the part lands, then only what of it is inside frame and band.
    const SDL_Rect placed{x + source.x - from.x, y + source.y - from.y, source.w, source.h};
    SDL_Rect to;
    if (!clip_to(canvas, placed, band, to)) return;
    source.x += to.x - placed.x;
    source.y += to.y - placed.y;
    source.w = to.w;
    source.h = to.h;
    SDL_LowerBlit(picture, &source, canvas.frame, &to);
}

void ready_blits(Canvas& canvas, SDL_Surface* picture) {
    // An empty blit maps the picture to the frame, and only that.
    SDL_Rect none{0, 0, 0, 0};
    SDL_Rect at{0, 0, 0, 0};
    SDL_LowerBlit(picture, &none, canvas.frame, &at);
}
