#include "render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "render/canvas.h"
#include "render/png_size.h"

namespace {

constexpr Uint32 FRAME_FORMAT = SDL_PIXELFORMAT_ARGB8888;

SDL_Surface* blank(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, FRAME_FORMAT);
    if (!s) throw std::runtime_error(std::string("cannot create an image: ") + SDL_GetError());
    return s;
}

void check_size(const std::string& file, std::uint32_t w, std::uint32_t h, ImageLimit limit) {
    const auto side = static_cast<std::uint32_t>(limit.side);
    if (w <= side && h <= side && std::uint64_t{w} * h <= static_cast<std::uint64_t>(limit.pixels)) return;
    throw std::runtime_error("cannot load image \"" + file + "\": " + std::to_string(w) + "x" +
                             std::to_string(h) + " pixels, more than the game takes (" +
                             std::to_string(limit.side) + " a side, " + std::to_string(limit.pixels) +
                             " in all)");
}

}  // namespace

Sprite::Sprite(SDL_Surface* s) : surface(s), w(s->w), h(s->h) {
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
}

Sprite::~Sprite() { SDL_FreeSurface(surface); }

SpriteHandle load_image(const std::string& file, ImageLimit limit) {
    // The size is checked from the header first: the decoder would take the
    // whole picture into memory before we could look at it.
    if (const auto declared = png_size(file)) check_size(file, declared->w, declared->h, limit);
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) throw std::runtime_error("cannot load image \"" + file + "\": " + IMG_GetError());
    // Other formats have no header we read; they are checked once decoded.
    const Sprite stored(loaded);
    check_size(file, static_cast<std::uint32_t>(stored.w), static_cast<std::uint32_t>(stored.h), limit);
    // Any colour type (grey, palette, 16-bit, without alpha) becomes the
    // frame's format, which every later step can blit and resize.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, FRAME_FORMAT, 0);
    if (!converted)
        throw std::runtime_error("cannot convert image \"" + file + "\": " + SDL_GetError());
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
        for (int col = 0; col < image.w; ++col) dst[col] = src[image.w - 1 - col];
    }
    SDL_UnlockSurface(out);
    SDL_UnlockSurface(image.surface);
    return std::make_shared<const Sprite>(out);
}

SpriteHandle resize_image(const Sprite& image, int w, int h, bool smooth) {
    SDL_Surface* out = blank(w, h);
    SDL_SetSurfaceBlendMode(image.surface, SDL_BLENDMODE_NONE);
    const int rc = smooth ? SDL_SoftStretchLinear(image.surface, nullptr, out, nullptr)
                          : SDL_BlitScaled(image.surface, nullptr, out, nullptr);
    SDL_SetSurfaceBlendMode(image.surface, SDL_BLENDMODE_BLEND);
    if (rc != 0) {
        SDL_FreeSurface(out);
        throw std::runtime_error(std::string("cannot resize an image: ") + SDL_GetError());
    }
    return std::make_shared<const Sprite>(out);
}

int whole_pixels(double size) {
    const long rounded = std::lround(size);
    return rounded < 1 ? 1 : static_cast<int>(rounded);
}
