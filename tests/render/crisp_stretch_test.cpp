// The crisp stretch: smooth outlines, only the picture's own tones and alpha
// levels, no colour from the transparent surroundings, and plain smoothing
// for a picture that has no main tones.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "render/crisp_stretch.h"
#include "render/image.h"

namespace {

struct Pixel {
    int r, g, b, a;
};

SpriteHandle picture(int w, int h, const std::function<Pixel(int x, int y)>& at) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Pixel p = at(x, y);
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                SDL_MapRGBA(s->format, static_cast<Uint8>(p.r), static_cast<Uint8>(p.g), static_cast<Uint8>(p.b),
                            static_cast<Uint8>(p.a));
        }
    return std::make_shared<const Sprite>(s);
}

Pixel pixel(const Sprite& image, int x, int y) {
    const SDL_Surface* s = image.surface;
    Uint8 r, g, b, a;
    SDL_GetRGBA(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

// Share of the pixel's area inside a disk, from 16 x 16 samples.
double coverage(double cx, double cy, double radius, int x, int y) {
    int inside = 0;
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) inside += std::hypot(x + (i + 0.5) / 16 - cx, y + (j + 0.5) / 16 - cy) <= radius;
    return inside / 256.0;
}

// A white disk, its edge antialiased in alpha, on transparent black.
SpriteHandle white_disk(int size, double radius) {
    return picture(size, size, [=](int x, int y) {
        const double c = coverage(size / 2.0, size / 2.0, radius, x, y);
        return c > 0 ? Pixel{255, 255, 255, static_cast<int>(std::lround(255 * c))} : Pixel{0, 0, 0, 0};
    });
}

TEST(CrispStretch, AnAntialiasedDiskStretchedStaysARoundCrispDisk) {
    constexpr int size = 48;
    constexpr double radius = 20;
    const SpriteHandle disk = white_disk(size, radius);
    for (const auto& [a, b] : {std::pair{1, 1}, std::pair{4, 4}, std::pair{1, 4}, std::pair{3, 2}}) {
        SCOPED_TRACE(std::to_string(a) + " x " + std::to_string(b));
        const SpriteHandle out = stretch_crisply(*disk, a * size, b * size);
        ASSERT_EQ(out->w, a * size);
        ASSERT_EQ(out->h, b * size);
        EXPECT_EQ(out->surface->format->format, disk->surface->format->format);
        // The stretched disk is the ellipse of the stretched radii: only
        // pixels on its outline may fall either way, and every pixel is
        // either clear or the opaque white of the picture.
        int wrong = 0;
        for (int y = 0; y < out->h; ++y)
            for (int x = 0; x < out->w; ++x) {
                const Pixel p = pixel(*out, x, y);
                ASSERT_TRUE(p.a == 0 || (p.a == 255 && p.r == 255 && p.g == 255 && p.b == 255))
                    << x << "," << y << ": " << p.r << " " << p.g << " " << p.b << " " << p.a;
                const double u = (x + 0.5) / a - size / 2.0;
                const double v = (y + 0.5) / b - size / 2.0;
                const double from_edge = std::hypot(u, v) - radius;  // in picture pixels
                if (std::abs(from_edge) > 0.5) wrong += (p.a == 255) != (from_edge < 0);
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(CrispStretch, AnAntialiasedEdgeBetweenTwoTonesStaysSharpWhereItLies) {
    // Red left of x = 50.25, blue right of it; column 50 is a quarter red.
    const Pixel red{200, 30, 30, 255};
    const Pixel blue{30, 30, 200, 255};
    const SpriteHandle two = picture(100, 4, [&](int x, int) {
        if (x < 50) return red;
        if (x > 50) return blue;
        return Pixel{(red.r + 3 * blue.r) / 4, 30, (red.b + 3 * blue.b) / 4, 255};
    });
    const SpriteHandle out = stretch_crisply(*two, 400, 4);
    for (int x = 0; x < 400; ++x) {
        const Pixel p = pixel(*out, x, 2);
        const bool left = (x + 0.5) / 4 < 50.25;
        SCOPED_TRACE(x);
        EXPECT_EQ(p.r, left ? red.r : blue.r);
        EXPECT_EQ(p.b, left ? red.b : blue.b);
    }
}

TEST(CrispStretch, WithoutMainTonesColoursAreSmoothed) {
    // Every column its own grey: no colour fills a fiftieth of the picture.
    const SpriteHandle ramp = picture(100, 2, [](int x, int) { return Pixel{2 * x, 2 * x, 2 * x, 255}; });
    const SpriteHandle out = stretch_crisply(*ramp, 400, 2);
    std::set<int> greys;
    for (int x = 0; x < 400; ++x) greys.insert(pixel(*out, x, 0).r);
    EXPECT_GT(greys.size(), 150u);  // the picture has 100
    // Between columns 49 and 50 (98 and 100): a grey the picture does not have.
    EXPECT_EQ(pixel(*out, 200, 0).r, 99);
}

}  // namespace
