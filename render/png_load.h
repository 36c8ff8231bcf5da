#pragma once

#include <cstdint>
#include <string>

struct SDL_Surface;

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

// The largest file that can hold a picture within the limit: its pixels
// stored raw at 16 bits a channel, with an eighth more for the file's own
// framing. A larger file is refused before it is read.
constexpr std::uint64_t largest_image_file(ImageLimit limit) {
    return static_cast<std::uint64_t>(limit.pixels) * 8 * 9 / 8;
}

// Decodes a PNG file of any colour type into a new surface of 8-bit B, G,
// R, A bytes (SDL_PIXELFORMAT_BGRA32, the frame's ARGB8888 on a
// little-endian machine). Only a regular file is opened, and without
// waiting, so a FIFO or a device in an image's place is refused at once;
// the file must start with the PNG signature, and its declared size must be
// within the limit before any pixel is decoded. The decoder writes nothing
// to the terminal: every failure throws std::runtime_error with one line,
// `cannot load image "FILE": cause`.
SDL_Surface* load_png(const std::string& file, ImageLimit limit);
