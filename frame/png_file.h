#pragma once

// A picture written as PNG into a file the caller made (a temporary file of
// files/atomic_write.h), so the picture takes its name only once it is whole.

#include <string>

struct SDL_Surface;

// Rows of 8-bit red, green, blue, `pitch` bytes apart.
struct RgbPixels {
    const unsigned char* rows = nullptr;
    int w = 0;
    int h = 0;
    int pitch = 0;
};

// Writes `picture` (of any format; written as 8-bit RGB) as PNG at the open
// descriptor `fd`, which stays open. False, with the reason in `why`, on a failure.
bool write_png(SDL_Surface* picture, int fd, std::string& why);

// The same for pixels already in RGB.
bool write_png(const RgbPixels& pixels, int fd, std::string& why);
