// Fast drawing of the parallax rows (and of the sky behind them).
//
// The plain way blends every tile of every row, back to front, over a frame
// filled with the sky. Most of that work changes nothing, so it is skipped:
// - picture lines that are fully transparent (above the hills): blending
//   them leaves the frame as it was;
// - lines outside the frame (or outside the band being drawn);
// - lines of a row hidden under the fully opaque lines of a later row whose
//   tiles span the whole frame width: the later row overwrites every pixel
//   there whatever was under it;
// - the sky under any such fully opaque, full-width line, for the same reason
//   (only for rows drawn from their run-length copy, which copies opaque
//   pixels whole, alpha included).
// What is drawn is blitted from a run-length copy of the picture when its
// pixels are all fully transparent or fully opaque: the copy skips the
// transparent runs and copies the opaque ones, the same pixels as blending.
//
// Invariant, guarded by tests/render/layers_draw_test.cpp: the frame holds
// exactly, pixel for pixel and alpha included, what filling it with the sky
// and then drawing every tile of every row with draw_background, in order,
// leaves. Whatever is skipped must be something a later opaque pixel
// overwrites, or a blend that changes nothing.
#include "render/layers_draw.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <ranges>
#include <stdexcept>
#include <string>
#include <vector>

#include "render/canvas.h"
#include "render/image.h"
#include "render/primitives.h"
#include "world/layers.h"

namespace {

// Frame lines first to end - 1.
struct Lines {
    int first = 0;
    int end = 0;
    bool empty() const { return first >= end; }
};

// Enough for the sixteen landscape and three city rows, and more.
constexpr std::size_t MAX_ROWS = 64;

// The lines that later rows hide, as disjoint bands in order, with bands
// that touch merged.
struct HiddenLines {
    std::array<Lines, MAX_ROWS> bands{};
    std::size_t count = 0;

    void add(Lines lines) {
        if (lines.empty() || count == bands.size()) return;
        bands[count++] = lines;
        std::sort(bands.begin(), bands.begin() + static_cast<std::ptrdiff_t>(count),
                  [](const Lines& a, const Lines& b) { return a.first < b.first; });
        std::size_t merged = 0;
        for (std::size_t n = 1; n < count; ++n) {
            if (bands[n].first <= bands[merged].end)
                bands[merged].end = std::max(bands[merged].end, bands[n].end);
            else
                bands[++merged] = bands[n];
        }
        count = merged + 1;
    }

    // The smallest band that holds every line of these that is not hidden.
    Lines unhidden(Lines lines) const {
        for (std::size_t n = 0; n < count && !lines.empty(); ++n) {
            const Lines& band = bands[n];
            if (band.first <= lines.first && lines.first < band.end) lines.first = band.end;
        }
        for (std::size_t n = count; n-- > 0 && !lines.empty();) {
            const Lines& band = bands[n];
            if (band.first < lines.end && lines.end <= band.end) lines.end = band.first;
        }
        return lines;
    }
};

// Frame line of a row's top edge, as draw_background places it.
int row_top(const View& view, double H, const Sprite& picture, double altitude) {
    return pixel_edge(background_bottom_row(view, H, altitude) - picture.h);
}

// Whether the row's tiles, placed at whole pixels, leave no column of the
// frame's drawing area uncovered. The tiles are few, so the simple search is enough.
bool spans_width(const std::vector<double>& tiles_x, int tile_width, const SDL_Rect& area) {
    int reach = area.x;
    bool grew = true;
    while (grew && reach < area.x + area.w) {
        grew = false;
        for (double tile_x : tiles_x) {
            const int x = pixel_edge(tile_x);
            if (x <= reach && reach < x + tile_width) {
                reach = x + tile_width;
                grew = true;
            }
        }
    }
    return reach >= area.x + area.w;
}

void draw_lines(Canvas& canvas, const RowPicture& picture, const std::vector<double>& tiles_x, int top, Lines lines) {
    SDL_Surface* source = picture.runs ? picture.runs->surface : picture.picture->surface;
    const int w = picture.picture->w;
    const SDL_Rect& area = canvas.frame->clip_rect;
    for (double tile_x : tiles_x) {
        const int x = pixel_edge(tile_x);
        if (x >= area.x + area.w || x + w <= area.x) continue;  // wholly outside
        const SDL_Rect from{0, lines.first - top, w, lines.end - lines.first};
        blit_clipped(canvas, source, from, x, lines.first);
    }
}

// Alpha of a 32-bit pixel in the surface's format.
Uint8 alpha_of(const SDL_Surface* surface, int x, int y) {
    const std::uint32_t* row = pixel_line(surface, y);
    Uint8 r, g, b, a;
    SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
    return a;
}

}  // namespace

RowPicture prepare_row_picture(const SpriteHandle& picture) {
    RowPicture prepared;
    prepared.picture = picture;
    SDL_Surface* surface = picture->surface;
    const int w = picture->w;
    const int h = picture->h;
    // Anything but 32-bit pixels is drawn whole, the plain way.
    prepared.end_row = h;
    prepared.opaque_from = h;
    if (surface->format->BytesPerPixel != 4) return prepared;

    bool only_clear_or_opaque = true;
    int first_row = h;
    int end_row = 0;
    std::vector<bool> opaque_line(static_cast<std::size_t>(h), true);
    SDL_LockSurface(surface);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Uint8 a = alpha_of(surface, x, y);
            if (a != SDL_ALPHA_OPAQUE) opaque_line[static_cast<std::size_t>(y)] = false;
            if (a != SDL_ALPHA_TRANSPARENT) {
                first_row = std::min(first_row, y);
                end_row = y + 1;
            }
            if (a != SDL_ALPHA_OPAQUE && a != SDL_ALPHA_TRANSPARENT) only_clear_or_opaque = false;
        }
    }
    SDL_UnlockSurface(surface);

    prepared.first_row = std::min(first_row, end_row);
    prepared.end_row = end_row;
    int opaque_from = h;
    while (opaque_from > 0 && opaque_line[static_cast<std::size_t>(opaque_from - 1)]) --opaque_from;
    prepared.opaque_from = opaque_from;

    if (only_clear_or_opaque) {
        SDL_Surface* copy = SDL_DuplicateSurface(surface);
        if (!copy) throw std::runtime_error(std::string("cannot copy a row picture: ") + SDL_GetError());
        prepared.runs = std::make_shared<const Sprite>(copy);  // blended, so RLE keeps the alpha
        SDL_SetSurfaceRLE(copy, 1);
    }
    return prepared;
}

void draw_sky_and_rows(Canvas& canvas, const View& view, double H, Color sky, std::initializer_list<RowSet> sets,
                       Band band) {
    const SDL_Rect& area = canvas.frame->clip_rect;
    const Lines frame_lines{std::max(area.y, band.first), std::min(area.y + area.h, band.end)};
    if (frame_lines.empty()) return;

    // From the front row to the back one: what each row may still show, and
    // what it hides of the rows drawn before it.
    std::array<Lines, MAX_ROWS> shown{};
    std::size_t row_count = 0;
    for (const RowSet& set : sets) row_count += set.rows.tiles_x.size();
    if (row_count > MAX_ROWS) {
        fill_rect(canvas, SDL_Rect{area.x, frame_lines.first, area.w, frame_lines.end - frame_lines.first}, sky);
        for (const RowSet& set : sets) draw_rows_plain(canvas, view, H, set.rows, *set.picture.picture, band);
        return;
    }

    HiddenLines hidden;
    // Lines under a row's copied opaque pixels, which need no sky under them.
    HiddenLines covered;
    // shown[row] is the row-th row of all the sets, in drawing order; this
    // loop counts it down from the front row.
    for (std::size_t row = row_count; const RowSet& set : std::views::reverse(sets)) {
        const RowPicture& picture = set.picture;
        const Sprite& image = *picture.picture;
        for (std::size_t i = set.rows.tiles_x.size(); i-- > 0;) {
            const int top = row_top(view, H, image, set.rows.altitude[i]);
            Lines lines{std::max(top + picture.first_row, frame_lines.first),
                        std::min(top + picture.end_row, frame_lines.end)};
            shown[--row] = hidden.unhidden(lines);
            if (spans_width(set.rows.tiles_x[i], image.w, area)) {
                const Lines opaque{top + picture.opaque_from, top + image.h};
                hidden.add(opaque);
                if (picture.runs) covered.add(opaque);
            }
        }
    }

    // The sky in the gaps between the covered bands, within the band's lines.
    int line = frame_lines.first;
    for (std::size_t b = 0; b <= covered.count; ++b) {
        const int gap_end = b < covered.count ? std::min(covered.bands[b].first, frame_lines.end) : frame_lines.end;
        if (gap_end > line) fill_rect(canvas, SDL_Rect{area.x, line, area.w, gap_end - line}, sky);
        if (b < covered.count) line = std::max(line, covered.bands[b].end);
    }

    for (std::size_t row = 0; const RowSet& set : sets) {
        const Sprite& image = *set.picture.picture;
        for (std::size_t i = 0; i < set.rows.tiles_x.size(); ++i, ++row) {
            if (shown[row].empty()) continue;
            const int top = row_top(view, H, image, set.rows.altitude[i]);
            draw_lines(canvas, set.picture, set.rows.tiles_x[i], top, shown[row]);
        }
    }
}

void draw_rows_plain(Canvas& canvas, const View& view, double H, const ParallaxRows& rows, const Sprite& picture,
                     Band band) {
    for (std::size_t i = 0; i < rows.tiles_x.size(); ++i)
        for (double x : rows.tiles_x[i]) draw_background(canvas, view, H, picture, x, rows.altitude[i], band);
}
