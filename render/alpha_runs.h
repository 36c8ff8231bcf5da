#pragma once

#include <cstdint>
#include <vector>

#include "render/canvas.h"

struct SDL_Surface;

// A 32-bit ARGB picture's pixels that show, line by line: runs of fully
// opaque pixels and runs of translucent ones; fully transparent pixels are
// in no run. Drawing from the runs skips what SDL's alpha blit would only
// look at, and copies opaque pixels whole.
struct AlphaRuns {
    struct Run {
        int first = 0;
        int end = 0;
        bool opaque = false;
    };
    std::vector<Run> runs;
    std::vector<std::size_t> line_start;  // runs of line y: [line_start[y], line_start[y + 1])

    int lines() const { return line_start.empty() ? 0 : static_cast<int>(line_start.size()) - 1; }
    const Run* begin(int y) const { return runs.data() + line_start[static_cast<std::size_t>(y)]; }
    const Run* end(int y) const { return runs.data() + line_start[static_cast<std::size_t>(y) + 1]; }
};

// Makes the runs anew, keeping their room, from the top-left w x h pixels of
// a picture in the frame's format.
void make_alpha_runs(AlphaRuns& runs, const SDL_Surface* picture, int w, int h);

// One pixel of SDL's alpha blit of a 32-bit ARGB picture over a 32-bit ARGB
// frame, exactly: every channel, alpha included, is destination * (255 - a)
// / 256 plus source * a / 256, each truncated, where a is the source's alpha
// and the source's own alpha channel counts as 255; fully opaque pixels are
// copied, fully transparent ones leave the frame as it was.
constexpr std::uint32_t blend_pixel(std::uint32_t source, std::uint32_t destination) {
    const std::uint32_t a = source >> 24;
    if (a == 0) return destination;
    if (a == 255) return source;
    source |= 0xff000000u;
    // Two channels at a time, each product in 16 bits of its own.
    constexpr std::uint32_t LOW = 0x00ff00ff;
    const auto part = [](std::uint32_t channels, std::uint32_t factor) { return (channels & LOW) * factor >> 8 & LOW; };
    const std::uint32_t blue_red = part(destination, 255 - a) + part(source, a);
    const std::uint32_t green_alpha = part(destination >> 8, 255 - a) + part(source >> 8, a);
    return blue_red | green_alpha << 8;
}

// Copies (opaque) or blends `count` pixels from a picture line to a frame line.
void draw_pixels(const std::uint32_t* from, std::uint32_t* to, int count, bool opaque);

// Draws the picture's part that the runs hold with its top-left pixel at
// (x, y), clipped to the frame and the band: the same pixels as SDL's alpha
// blit of that part.
void draw_alpha_runs(Canvas& canvas, const SDL_Surface* picture, const AlphaRuns& runs, int x, int y, Band band = {});
