#pragma once

#include <memory>
#include <string>

#include "render/png_load.h"
#include "render/sprite_handle.h"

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

// Loads a PNG image of any colour type in the frame's pixel format, with
// alpha (see load_png). Throws std::runtime_error with one line naming the
// file and the cause.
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
