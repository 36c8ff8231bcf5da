#include "render/canvas.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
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

void Canvas::reset(int w, int h) {
    release();
    frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!frame) throw std::runtime_error(std::string("cannot create the frame: ") + SDL_GetError());
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    renderer = SDL_CreateSoftwareRenderer(frame);
    if (!renderer)
        throw std::runtime_error(std::string("cannot create the renderer: ") + SDL_GetError());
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

}  // namespace

void fill_rect(Canvas& canvas, const SDL_Rect& rect, Color color, Band band) {
    SDL_Rect clipped;
    if (!clip_to(canvas, rect, band, clipped)) return;
    SDL_FillRect(canvas.frame, &clipped, SDL_MapRGB(canvas.frame->format, color.r, color.g, color.b));
}

void fill_translucent(Canvas& canvas, const SDL_Rect& rect, Color color, Band band) {
    SDL_Rect clipped;
    if (!clip_to(canvas, rect, band, clipped)) return;
    // SDL blends a translucent pixel as source * alpha / 255 plus
    // destination * (255 - alpha) / 255, each quotient truncated; alpha
    // itself likewise. Every channel is a table of its 256 values.
    constexpr unsigned A = TRANSLUCENT_ALPHA;
    std::array<std::array<Uint32, 256>, 4> table;
    const std::array<unsigned, 4> source{color.b * A / 255, color.g * A / 255, color.r * A / 255, A};
    for (std::size_t channel = 0; channel < 4; ++channel)
        for (unsigned d = 0; d < 256; ++d)
            table[channel][d] = (source[channel] + (255 - A) * d / 255) << (8 * channel);
    SDL_Surface* frame = canvas.frame;
    for (int y = clipped.y; y < clipped.y + clipped.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(frame->pixels) + y * frame->pitch);
        for (int x = clipped.x; x < clipped.x + clipped.w; ++x) {
            const Uint32 d = row[x];
            row[x] = table[0][d & 0xff] | table[1][d >> 8 & 0xff] | table[2][d >> 16 & 0xff] | table[3][d >> 24];
        }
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
