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

    const Run* begin(int y) const { return runs.data() + line_start[static_cast<std::size_t>(y)]; }
    const Run* end(int y) const { return runs.data() + line_start[static_cast<std::size_t>(y) + 1]; }
};

// The runs of a picture in the frame's format.
AlphaRuns alpha_runs(const SDL_Surface* picture);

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
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= (((destination >> shift & 255) * (255 - a) >> 8) + ((source >> shift & 255) * a >> 8)) << shift;
    return out;
}

// Copies (opaque) or blends `count` pixels from a picture line to a frame line.
void draw_pixels(const std::uint32_t* from, std::uint32_t* to, int count, bool opaque);

// Draws the picture with its top-left pixel at (x, y), clipped to the frame
// and the band: the same pixels as SDL's alpha blit of it.
void draw_alpha_runs(Canvas& canvas, const SDL_Surface* picture, const AlphaRuns& runs, int x, int y,
                     Band band = {});
