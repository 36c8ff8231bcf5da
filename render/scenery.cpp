#include "render/scenery.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "flight/plane.h"
#include "render/image.h"
#include "render/primitives.h"
#include "world/rounding.h"
#include "world/view.h"
#include "world/world.h"

namespace {

constexpr double DASH_LENGTH = 15;  // m, with gaps as long between the dashes
constexpr double MARKING_HEIGHT = 0.5;
constexpr int STRIPE_PAIRS = 5;
// The terminal stands after the start of the first runway, before the end of the others.
constexpr double FIRST_TERMINAL_OFFSET = 100;
constexpr double TERMINAL_BEFORE_END = 300;
// The shoulder runs on past the runway's end by this much (m); the apron,
// from a city extension before the runway, is this many city extensions
// longer than the shoulder.
constexpr double SHOULDER_OVERRUN = 40;
constexpr double APRON_CITY_EXTENSIONS = 4;
// The centre-line dashes and the threshold stripes start this far into the runway (m).
constexpr double MARKINGS_INSET = 2;
// The stripes of the five pairs lie this far apart, top to top (m).
constexpr double STRIPE_SPACING = 2;
// The end stripes are this much shorter than the threshold stripes (m), so
// they do not mirror them.
constexpr double END_STRIPE_SHORTENING = 2;

// The shadow lies under the fuselage, which starts a little after the
// sprite's left edge and fills most of its length: it starts this share of
// the aircraft's length after the world x under that edge and is this share
// long at level pitch, on a thin band about the ground.
constexpr double SHADOW_START_SHARE = 0.05;
constexpr double SHADOW_LENGTH_SHARE = 0.9;
constexpr double SHADOW_TOP = 0.15;    // m
constexpr double SHADOW_HEIGHT = 0.3;  // m

}  // namespace

void draw_airports(Canvas& canvas, const View& view, double H, const Sprite& airport_image, Band band) {
    const double apron_top = RUNWAY_HEIGHT * 3 / 4;
    const double band_height = 2 * RUNWAY_HEIGHT;
    const auto dashes = round_half_even(RUNWAY_LENGTH / DASH_LENGTH / 2);
    for (std::size_t k = 0; k < AIRPORTS.size(); ++k) {
        const double a = AIRPORTS[k];
        const double terminal_x = k == 0 ? a + FIRST_TERMINAL_OFFSET : a + RUNWAY_LENGTH - TERMINAL_BEFORE_END;
        draw_sprite(canvas, view, H, airport_image, terminal_x, apron_top, band);

        draw_surface(canvas, view, H, a - CITY_EXTENSION, apron_top,
                     RUNWAY_LENGTH + SHOULDER_OVERRUN + APRON_CITY_EXTENSIONS * CITY_EXTENSION, band_height,
                     APRON_COLOR, false, band);
        draw_surface(canvas, view, H, a, apron_top, RUNWAY_LENGTH + SHOULDER_OVERRUN, band_height, SHOULDER_COLOR,
                     false, band);
        draw_surface(canvas, view, H, a, RUNWAY_HEIGHT / 2, RUNWAY_LENGTH, band_height, grey, false, band);

        for (std::int64_t i = 0; i < dashes; ++i)
            draw_surface(canvas, view, H, a + 2 * DASH_LENGTH * static_cast<double>(i) + MARKINGS_INSET,
                         MARKING_HEIGHT / 2, DASH_LENGTH, MARKING_HEIGHT, yellow, false, band);

        for (int j = 0; j < STRIPE_PAIRS; ++j) {
            const double top = RUNWAY_HEIGHT / 2 - STRIPE_SPACING * j - MARKING_HEIGHT / 2;
            draw_surface(canvas, view, H, a + MARKINGS_INSET, top, MARKINGS_LENGTH / 2, MARKING_HEIGHT, yellow, false,
                         band);
            draw_surface(canvas, view, H, a + RUNWAY_LENGTH - MARKINGS_LENGTH, top,
                         MARKINGS_LENGTH / 2 - END_STRIPE_SHORTENING, MARKING_HEIGHT, yellow, false, band);
        }
    }
}

ShadowCaster shadow_caster(const Plane& plane) { return {plane.x, plane.length, plane.pitch, plane.crashed}; }

void draw_shadow(Canvas& canvas, const View& view, double W, double H, const ShadowCaster& plane, Band band) {
    if (plane.crashed) return;
    const auto [left, right] = view.position_range_screen;
    const double shadow_start = left + (plane.x / W) * (right - left) + SHADOW_START_SHARE * plane.length;
    const double shadow_length = SHADOW_LENGTH_SHARE * plane.length * std::cos(plane.pitch * std::numbers::pi / 180);
    draw_surface(canvas, view, H, shadow_start, SHADOW_TOP, shadow_length, SHADOW_HEIGHT, SHADOW_COLOR, true, band);
}

CloudShape cloud_shape(const Sprite& picture) {
    CloudShape shape;
    make_alpha_runs(shape.runs, picture.surface, picture.w, picture.h);
    shape.opaque.resize(static_cast<std::size_t>(picture.h));
    int x0 = picture.w, y0 = picture.h, x1 = 0, y1 = 0;
    for (int y = 0; y < picture.h; ++y) {
        const AlphaRuns::Run* first = shape.runs.begin(y);
        const AlphaRuns::Run* end = shape.runs.end(y);
        if (first == end) continue;
        x0 = std::min(x0, first->first);
        x1 = std::max(x1, (end - 1)->end);
        y0 = std::min(y0, y);
        y1 = y + 1;
        CloudShape::Run& longest = shape.opaque[static_cast<std::size_t>(y)];
        for (const AlphaRuns::Run* run = first; run != end; ++run)
            if (run->opaque && run->end - run->first > longest.end - longest.first) longest = {run->first, run->end};
    }
    if (x1 > x0) shape.content = {x0, y0, x1 - x0, y1 - y0};
    return shape;
}

namespace {

constexpr int CELL = 4;  // px, side of a square of the covered map

// The frame's cells that the opaque middles of the clouds chosen so far
// cover: one bit per cell, a line of 64-bit words per cell row, all clear
// when made. A cell is only set when opaque runs cover every pixel of it
// inside the frame, and a cloud is only left out when every cell its
// content touches is set: coarse, but it never leaves out a pixel that shows.
struct CellMap {
    CellMap(std::vector<std::uint64_t>& cells, int width, int height)
        : bits(cells),
          frame_w(width),
          frame_h(height),
          columns((width + CELL - 1) / CELL),
          rows((height + CELL - 1) / CELL),
          words((columns + 63) / 64) {
        bits.assign(grid_index(0, rows, words), 0);
    }

    std::vector<std::uint64_t>& bits;
    int frame_w;  // px
    int frame_h;
    int columns;
    int rows;
    int words;  // per cell row

    // Bits first to last of a word.
    static std::uint64_t mask(int first, int last) {
        const std::uint64_t upto = last == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (last + 1)) - 1;
        return upto & ~((std::uint64_t{1} << first) - 1);
    }

    // Whether every cell the rectangle (inside the frame) touches is covered.
    bool all_covered(const SDL_Rect& r) const {
        const int c0 = r.x / CELL, c1 = (r.x + r.w - 1) / CELL;
        const int first_word = c0 / 64, last_word = c1 / 64;
        // The masks of the first and last words, worked out once for all rows.
        const std::uint64_t first_mask = mask(c0 % 64, first_word == last_word ? c1 % 64 : 63);
        const std::uint64_t last_mask = mask(0, c1 % 64);
        for (int row = r.y / CELL; row <= (r.y + r.h - 1) / CELL; ++row) {
            const std::uint64_t* line = &bits[grid_index(0, row, words)];
            if ((line[first_word] & first_mask) != first_mask) return false;
            for (int word = first_word + 1; word < last_word; ++word)
                if (line[word] != ~std::uint64_t{0}) return false;
            if (last_word > first_word && (line[last_word] & last_mask) != last_mask) return false;
        }
        return true;
    }

    // Covers each cell whose part inside the frame lies wholly under the
    // opaque runs of a picture with its top-left at (x, y).
    void cover(const CloudShape& shape, int x, int y) {
        const int h = static_cast<int>(shape.opaque.size());
        const int first_row = std::max(0, (y + CELL - 1) / CELL);
        for (int row = first_row; row < rows; ++row) {
            const int top = row * CELL;
            const int bottom = std::min(top + CELL, frame_h);
            if (top < y) continue;
            if (bottom > y + h) break;
            int first = 0;
            int end = 1 << 30;
            for (int line = top; line < bottom; ++line) {
                const CloudShape::Run& run = shape.opaque[static_cast<std::size_t>(line - y)];
                first = std::max(first, x + run.first);
                end = std::min(end, x + run.end);
            }
            // Cells c with [c * CELL, min((c + 1) * CELL, frame_w)) inside [first, end).
            const int c0 = (std::max(first, 0) + CELL - 1) / CELL;
            int c1 = end / CELL - 1;
            if (end >= frame_w) c1 = columns - 1;
            if (c1 < c0) continue;
            std::uint64_t* line = &bits[grid_index(0, row, words)];
            for (int word = c0 / 64; word <= c1 / 64; ++word)
                line[word] |= mask(std::max(c0, word * 64) - word * 64, std::min(c1, word * 64 + 63) - word * 64);
        }
    }
};

}  // namespace

void choose_clouds(CloudsToDraw& chosen, const View& view, double W, double H, const CloudField& clouds,
                   const CloudPictures& pictures, const CloudShapes& shapes, int cloud_width) {
    chosen.placed.clear();
    // A cloud shows when its left edge is at most its own width left of the
    // view: ask the index for the widest cloud's reach, then test each.
    const double widest = MAX_CLOUD_STRETCH * cloud_width * view.pixel_to_length;
    clouds_between(clouds, std::floor(view.position_range_screen.first - widest) - 1,
                   std::ceil(view.position_range_screen.second) + 1, chosen.found, chosen.scratch);

    const int frame_w = static_cast<int>(W);
    const int frame_h = static_cast<int>(H);
    CellMap map(chosen.covered_cells, frame_w, frame_h);

    // Newest first, so each cloud is tested against everything drawn over it.
    for (auto e = chosen.found.rbegin(); e != chosen.found.rend(); ++e) {
        const Cloud& c = (*e)->cloud;
        const std::size_t k = static_cast<std::size_t>(stretch_index(c.stretch_w, c.stretch_h));
        const Sprite& picture = *pictures[k];
        int x = 0;
        int y = 0;
        if (!sprite_place(view, H, picture, static_cast<double>(c.position), static_cast<double>(c.altitude), x, y))
            continue;
        const CloudShape& shape = shapes[k];
        // The content's part inside the frame.
        const int left = std::max(x + shape.content.x, 0);
        const int top = std::max(y + shape.content.y, 0);
        const int right = std::min(x + shape.content.x + shape.content.w, frame_w);
        const int bottom = std::min(y + shape.content.y + shape.content.h, frame_h);
        if (left >= right || top >= bottom || map.all_covered(SDL_Rect{left, top, right - left, bottom - top}))
            continue;
        chosen.placed.push_back({k, x, y});
        map.cover(shape, x, y);
    }
    std::reverse(chosen.placed.begin(), chosen.placed.end());
}

namespace {

// The first pixel from x on, before end, whose bit is `set`; end if none.
int next_bit(const std::uint64_t* bits, int x, int end, bool set) {
    while (x < end) {
        std::uint64_t word = bits[x / 64];
        if (!set) word = ~word;
        word >>= x % 64;
        if (word) return std::min(end, x + std::countr_zero(word));
        x = (x / 64 + 1) * 64;
    }
    return end;
}

void set_bits(std::uint64_t* bits, int first, int end) {
    for (int x = first; x < end;) {
        const int word_end = std::min(end, (x / 64 + 1) * 64);
        const int count = word_end - x;
        const std::uint64_t ones = count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
        bits[x / 64] |= ones << (x % 64);
        x = word_end;
    }
}

}  // namespace

void draw_clouds(Canvas& canvas, const CloudsToDraw& chosen, const CloudPictures& pictures, const CloudShapes& shapes,
                 CloudPieces& room, Band band) {
    // A few lines at a time, so that the pieces kept stay few however many
    // clouds are in view.
    constexpr int LINES_AT_ONCE = 32;
    SDL_Surface* frame = canvas.frame;
    const int words = (frame->w + 63) / 64;
    for (int first_line = std::max(band.first, 0); first_line < std::min(band.end, frame->h);
         first_line += LINES_AT_ONCE) {
        const int end_line = std::min({first_line + LINES_AT_ONCE, band.end, frame->h});
        room.covered_pixels.assign(grid_index(0, end_line - first_line, words), 0);
        room.pieces.clear();

        // Newest first: what of each cloud no newer one covers with opaque pixels.
        for (auto p = chosen.placed.rbegin(); p != chosen.placed.rend(); ++p) {
            const SDL_Surface* picture = pictures[p->picture]->surface;
            const AlphaRuns& runs = shapes[p->picture].runs;
            for (int y = std::max(p->y, first_line); y < std::min(p->y + picture->h, end_line); ++y) {
                std::uint64_t* bits = &room.covered_pixels[grid_index(0, y - first_line, words)];
                const std::uint32_t* from = pixel_line(picture, y - p->y);
                for (const AlphaRuns::Run* run = runs.begin(y - p->y); run != runs.end(y - p->y); ++run) {
                    const int first = std::max(p->x + run->first, 0);
                    const int end = std::min(p->x + run->end, frame->w);
                    for (int x = first; (x = next_bit(bits, x, end, false)) < end;) {
                        const int stop = next_bit(bits, x, end, true);
                        room.pieces.push_back({from + (x - p->x), y, x, stop - x, run->opaque});
                        x = stop;
                    }
                    if (run->opaque) set_bits(bits, first, end);
                }
            }
        }
        // Then drawn oldest first, so that a translucent pixel blends over
        // the one it lies on.
        for (auto piece = room.pieces.rbegin(); piece != room.pieces.rend(); ++piece)
            draw_pixels(piece->from, pixel_line(frame, piece->y) + piece->x, piece->count, piece->opaque);
    }
}
