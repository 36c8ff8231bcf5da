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

// Loads a PNG with its alpha, converted to the frame's pixel format.
// Throws std::runtime_error naming the file and the cause.
SpriteHandle load_image(const std::string& file);

// The image with its columns reversed.
SpriteHandle mirror_image(const Sprite& image);

// The image resized to whole pixels; smooth picks linear filtering,
// otherwise the nearest pixel is taken (crisp pixel art).
SpriteHandle resize_image(const Sprite& image, int w, int h, bool smooth);

// Loads a PNG and resizes it by the factor, to whole pixels, taking the
// nearest pixel: the same pixels as load_image then resize_image, made
// without a converted copy at the full size, which costs as much as the
// loading itself.
SpriteHandle load_resized_image(const std::string& file, double factor);

// Nearest whole number of pixels for a real size, at least one.
int whole_pixels(double size);
