/*
 * Scans a picture once into spans of visible pixels, then paints from those spans without looking
 * at the transparent ones. Drawing walks the spans line by line, clips each and passes it on to be
 * copied or blended. They hold positions only, so the picture drawn must have the alpha layout
 * that was scanned.
 */
#include "render/alpha_runs.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

void make_alpha_runs(AlphaRuns& made, const SDL_Surface* picture, int w, int h) {
    if (picture->format->format != SDL_PIXELFORMAT_ARGB8888 || w > picture->w || h > picture->h)
        throw std::logic_error("alpha runs: not a 32-bit ARGB picture, or smaller than asked");
    made.runs.clear();
    // The leading 0 lets one line's end serve as the next one's start: lines with 2, 0 and 3 runs
    // give 0, 2, 2, 5.
    made.line_start.assign(1, 0);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* line = pixel_line(picture, y);
        for (int x = 0; x < w;) {
            const std::uint32_t a = line[x] >> 24;
            if (a == SDL_ALPHA_TRANSPARENT) {
                ++x;
                continue;
            }
            const bool opaque = a == SDL_ALPHA_OPAQUE;
            const int first = x;
            // Alphas 255, 255, 128, 0, 255 give [0, 2) opaque, [2, 3) translucent and [4, 5)
            // opaque.
            while (x < w && line[x] >> 24 != SDL_ALPHA_TRANSPARENT && (line[x] >> 24 == SDL_ALPHA_OPAQUE) == opaque)
                ++x;
            made.runs.push_back({first, x, opaque});
        }
        made.line_start.push_back(made.runs.size());
    }
}

void draw_pixels(const std::uint32_t* from, std::uint32_t* to, int count, bool opaque) {
    if (opaque) {
        std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof *to);
        return;
    }
    for (int n = 0; n < count; ++n) to[n] = blend_pixel(from[n], to[n]);
}

void draw_alpha_runs(Canvas& canvas, const SDL_Surface* picture, const AlphaRuns& runs, int x, int y, Band band) {
    SDL_Surface* frame = canvas.frame;
    const int first_line = std::max({y, band.first, 0});
    const int end_line = std::min({y + runs.lines(), band.end, frame->h});
    for (int line = first_line; line < end_line; ++line) {
        const std::uint32_t* from = pixel_line(picture, line - y);
        std::uint32_t* to = pixel_line(frame, line);
        for (const AlphaRuns::Run* run = runs.begin(line - y); run != runs.end(line - y); ++run) {
            // A run [2, 9) drawn at x = -5 would cover columns -3 to 3; clipping leaves [0, 4),
            // read from picture column 5.
            const int first = std::max(x + run->first, 0);
            const int end = std::min(x + run->end, frame->w);
            if (first < end) draw_pixels(from + (first - x), to + first, end - first, run->opaque);
        }
    }
}
