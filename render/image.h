#pragma once

#include <memory>
#include <string>

#include "flight/plane.h"

struct SDL_Surface;

// An image: pixels in the frame's format (32-bit ARGB with alpha).
struct Sprite {
    explicit Sprite(SDL_Surface* surface);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    SDL_Surface* surface;
    int w;
    int h;
};

// The largest picture the game takes from a file. The pictures are drawn
// at a fraction of their size, so nothing sensible comes near these; the
// limit keeps a broken or hostile file from taking gigabytes.
struct ImageLimit {
    long side;    // px, on either side
    long pixels;  // in all
};
// 64 MB once decoded.
inline constexpr ImageLimit PICTURE_LIMIT{8192, 8192L * 2048};
// The cloud is drawn at its own size and stretched up to four times each
// way, in all sixteen stretches: at this limit they hold 100 MB.
inline constexpr ImageLimit CLOUD_LIMIT{512, 512L * 512};

// Loads an image (PNG of any colour type, or another format SDL_image reads)
// converted to the frame's pixel format, with alpha. A file larger than the
// limit is refused before it is decoded. Throws std::runtime_error naming
// the file and the cause.
SpriteHandle load_image(const std::string& file, ImageLimit limit = PICTURE_LIMIT);

// A copy of the image, pixel for pixel.
SpriteHandle duplicate_image(const Sprite& image);

// The image with its columns reversed.
SpriteHandle mirror_image(const Sprite& image);

// The image resized to whole pixels; smooth picks linear filtering,
// otherwise the nearest pixel is taken (crisp pixel art).
SpriteHandle resize_image(const Sprite& image, int w, int h, bool smooth);

// Loads an image as load_image does and resizes it by the factor, to whole
// pixels, taking the nearest pixel.
SpriteHandle load_resized_image(const std::string& file, double factor, ImageLimit limit = PICTURE_LIMIT);

// Nearest whole number of pixels for a real size, at least one.
int whole_pixels(double size);
