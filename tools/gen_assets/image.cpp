/*
 * Keeps the pixels row by row in one vector and passes them to SDL_image for saving. Writing
 * through set, as fill_rect and scaled_up also do, replaces a pixel, while blend combines the new
 * colour with the old. Both ignore points outside the picture, so shapes may overhang its borders.
 */
#include "image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gen {

static_assert(sizeof(Rgba) == 4, "pixels are copied to the surface as RGBA bytes");

namespace {

// The limits are long because lround returns long and std::clamp needs one common type.
std::uint8_t to_byte(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

Rgba mix(Rgba a, Rgba b, double t) {
    return Rgba{to_byte(a.r + (b.r - a.r) * t), to_byte(a.g + (b.g - a.g) * t), to_byte(a.b + (b.b - a.b) * t),
                to_byte(a.a + (b.a - a.a) * t)};
}

Image::Image(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Rgba{0, 0, 0, 0}) {}

Rgba Image::get(int x, int y) const {
    if (!contains(x, y)) return Rgba{0, 0, 0, 0};
    return pixels_[index(x, y)];
}

void Image::set(int x, int y, Rgba c) {
    if (!contains(x, y)) return;
    pixels_[index(x, y)] = c;
}

void Image::blend(int x, int y, Rgba c, double coverage) {
    if (!contains(x, y) || coverage <= 0.0) return;
    const double sa = c.a / 255.0 * std::min(coverage, 1.0);
    // Leaving here also keeps oa above zero for the division below.
    if (sa <= 0.0) return;
    Rgba& d = pixels_[index(x, y)];
    const double da = d.a / 255.0;
    const double oa = sa + da * (1.0 - sa);
    // Weights each colour by its share of the final alpha. Over a fully transparent pixel the
    // result is c's own colour; opaque white at coverage 0.5 over opaque black gives 128.
    auto channel = [&](std::uint8_t s, std::uint8_t t) { return to_byte((s * sa + t * da * (1.0 - sa)) / oa); };
    d = Rgba{channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), to_byte(oa * 255.0)};
}

void Image::fill_rect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) set(i, j, c);
}

Image Image::scaled_up(int factor) const {
    Image out(width_ * factor, height_ * factor);
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) out.set(x, y, get(x / factor, y / factor));
    return out;
}

bool Image::save_png(const std::string& path, std::string& error) const {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    SDL_LockSurface(surface);
    for (int y = 0; y < height_; ++y) {
        // Rows are copied one at a time because the surface's pitch may be larger than width * 4.
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        std::memcpy(row, &pixels_[index(0, y)], static_cast<std::size_t>(width_) * 4);
    }
    SDL_UnlockSurface(surface);
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) error = IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace gen
