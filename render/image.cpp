/*
 * Produces images as new SDL surfaces, each wrapped in a shared constant Sprite that owns its
 * surface and frees it with the last handle. Files go through load_png and, if needed, a
 * conversion to one 32-bit format, the layout that mirroring and resizing then work on. SDL
 * failures are thrown as std::runtime_error.
 */
#include "render/image.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "render/canvas.h"

namespace {

constexpr Uint32 FRAME_FORMAT = SDL_PIXELFORMAT_ARGB8888;

SDL_Surface* blank(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, FRAME_FORMAT);
    if (!s) throw std::runtime_error(std::string("cannot create an image: ") + SDL_GetError());
    return s;
}

}  // namespace

// Takes ownership of s, which must not be null because its size is read at once.
Sprite::Sprite(SDL_Surface* s) : surface(s), w(s->w), h(s->h) { SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND); }

Sprite::~Sprite() { SDL_FreeSurface(surface); }

SpriteHandle load_image(const std::string& file, ImageLimit limit) {
    SDL_Surface* decoded = load_png(file, limit);
    // On a little-endian machine load_png already gives this format, so its surface is handed on
    // without a copy.
    if (decoded->format->format == FRAME_FORMAT) return std::make_shared<const Sprite>(decoded);
    // A big-endian machine orders the frame's bytes the other way round.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, FRAME_FORMAT, 0);
    SDL_FreeSurface(decoded);
    if (!converted) throw std::runtime_error("cannot convert image \"" + file + "\": " + SDL_GetError());
    return std::make_shared<const Sprite>(converted);
}

SpriteHandle load_resized_image(const std::string& file, double factor, ImageLimit limit) {
    const SpriteHandle whole = load_image(file, limit);
    return resize_image(*whole, whole_pixels(whole->w * factor), whole_pixels(whole->h * factor), false);
}

SpriteHandle duplicate_image(const Sprite& image) {
    SDL_Surface* copy = SDL_DuplicateSurface(image.surface);
    if (!copy) throw std::runtime_error(std::string("cannot copy an image: ") + SDL_GetError());
    return std::make_shared<const Sprite>(copy);
}

SpriteHandle mirror_image(const Sprite& image) {
    SDL_Surface* out = blank(image.w, image.h);
    SDL_LockSurface(image.surface);
    SDL_LockSurface(out);
    for (int row = 0; row < image.h; ++row) {
        const std::uint32_t* src = pixel_line(image.surface, row);
        std::uint32_t* dst = pixel_line(out, row);
        // At width 4, column 0 takes source column 3 and column 3 takes column 0.
        for (int col = 0; col < image.w; ++col) dst[col] = src[image.w - 1 - col];
    }
    SDL_UnlockSurface(out);
    SDL_UnlockSurface(image.surface);
    return std::make_shared<const Sprite>(out);
}

SpriteHandle resize_image(const Sprite& image, int w, int h, bool smooth) {
    SDL_Surface* out = blank(w, h);
    // With blending on, the scaled blit would mix the pixels into the clear new surface and darken
    // translucent ones; with it off, colour and alpha are copied as they are.
    SDL_SetSurfaceBlendMode(image.surface, SDL_BLENDMODE_NONE);
    const int rc = smooth ? SDL_SoftStretchLinear(image.surface, nullptr, out, nullptr)
                          : SDL_BlitScaled(image.surface, nullptr, out, nullptr);
    // Restored before rc is checked, so a failed resize also leaves the source image blending.
    SDL_SetSurfaceBlendMode(image.surface, SDL_BLENDMODE_BLEND);
    if (rc != 0) {
        SDL_FreeSurface(out);
        throw std::runtime_error(std::string("cannot resize an image: ") + SDL_GetError());
    }
    return std::make_shared<const Sprite>(out);
}

int whole_pixels(double size) {
    // Halves round away from zero: 2.5 gives 3, while 0.3 rounds to 0 and is raised to 1.
    const long rounded = std::lround(size);
    return rounded < 1 ? 1 : static_cast<int>(rounded);
}
